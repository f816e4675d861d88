#pragma once
// One event of a rewarded ad: handlers subscribed in order, each called with the sender and the data.
// Raised only by the network's pump, on the main thread between the frame's updates and its end.

#include <functional>
#include <vector>

namespace services::mobileads {

class RewardedAd;

template <class Data> class AdEvent {
public:
    using Handler = std::function<void(RewardedAd& sender, const Data& data)>;

    void Add(Handler handler) { handlers.push_back(std::move(handler)); }
    AdEvent& operator+=(Handler handler) {
        Add(std::move(handler));
        return *this;
    }
    void Raise(RewardedAd& sender, const Data& data) const {
        // A copy: a handler may subscribe another.
        const std::vector<Handler> now = handlers;
        for (const Handler& h : now) h(sender, data);
    }
    std::size_t Count() const { return handlers.size(); }

private:
    std::vector<Handler> handlers;
};

} // namespace services::mobileads
