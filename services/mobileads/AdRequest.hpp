#pragma once
// What a load asks the network for. The game builds one with no options and reuses it for every load.

#include <string>
#include <vector>

namespace services::mobileads {

class AdRequest {
public:
    class Builder {
    public:
        Builder& AddKeyword(std::string keyword) {
            keywords.push_back(std::move(keyword));
            return *this;
        }
        AdRequest Build() const { return AdRequest(keywords); }

    private:
        std::vector<std::string> keywords;
    };

    const std::vector<std::string>& Keywords() const { return keywords; }

private:
    explicit AdRequest(std::vector<std::string> keywords) : keywords(std::move(keywords)) {}
    std::vector<std::string> keywords;
};

} // namespace services::mobileads
