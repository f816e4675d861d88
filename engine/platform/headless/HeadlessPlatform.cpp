/*
 * Hands events queued by a script to the caller on the next poll and logs link requests instead of
 * opening them.
 */
#include "engine/platform/headless/HeadlessPlatform.hpp"

namespace engine {

HeadlessPlatform::HeadlessPlatform(std::string dataPath, std::string applicationId)
    : dataPath(std::move(dataPath)), applicationId(std::move(applicationId)) {
    while (this->dataPath.size() > 1 && this->dataPath.back() == '/') this->dataPath.pop_back();
}

void HeadlessPlatform::PollEvents(std::vector<InputEvent>& input, std::vector<AppEvent>& app) {
    // Added at the end, so events the caller already holds stay in front.
    input.insert(input.end(), pendingInput.begin(), pendingInput.end());
    app.insert(app.end(), pendingApp.begin(), pendingApp.end());
    pendingInput.clear();
    pendingApp.clear();
}

bool HeadlessPlatform::OpenLink(const std::string& url) {
    openedLinks.push_back(url);
    return true;
}

} // namespace engine
