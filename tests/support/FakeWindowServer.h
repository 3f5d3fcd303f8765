/*
 * Answers window-list, picture and screen-recording queries from values the test sets beforehand.
 * The options passed in are recorded but do not filter or alter the answers. Many of the queries
 * are const, so the records and the mutex are mutable. The lock covers the queries and the two
 * setters, which lets a test change the list or a picture while another thread asks.
 */
#pragma once
// A window server that answers a list the test sets, gives pictures of the windows the test names,
// answers the screen-recording check and request as the test says, and records what it was asked.

#include "platform/api/WindowServer.h"

#include <QImage>

#include <map>
#include <mutex>
#include <vector>

namespace testSupport {

class FakeWindowServer : public platform::WindowServer {
public:
    struct ImageRequest {
        std::uint32_t listOption;
        std::uint32_t window;
        std::uint32_t imageOptions;
    };

    std::optional<platform::Value> windowList(std::uint32_t options,
                                              std::uint32_t relativeToWindow) const override {
        std::lock_guard lock(mutex);
        listOptions.push_back(options);
        (void)relativeToWindow;
        // Absent until setList is called, which callers see as a failed query rather than an empty
        // list.
        return list;
    }
    std::optional<QImage> windowImage(std::uint32_t listOption, std::uint32_t windowNumber,
                                      std::uint32_t imageOptions) const override {
        std::lock_guard lock(mutex);
        // Recorded before the lookup, so requests for windows without a picture are counted as
        // well.
        imageRequests.push_back({listOption, windowNumber, imageOptions});
        auto it = pictures.find(windowNumber);
        if (it == pictures.end()) return std::nullopt;
        return it->second;
    }
    bool preflightScreenCaptureAccess() const override {
        std::lock_guard lock(mutex);
        ++preflights;
        return screenRecording;
    }
    bool requestScreenCaptureAccess() override {
        std::lock_guard lock(mutex);
        ++requests;
        // Only a request can grant access. With screenRecording false and grantOnRequest true,
        // preflight, request, preflight answer false, true, true, and the counters end at 2 and 1.
        if (grantOnRequest) screenRecording = true;
        return screenRecording;
    }

    void setList(std::optional<platform::Value> value) {
        std::lock_guard lock(mutex);
        list = std::move(value);
    }
    // Replaces an earlier picture of the same window. An empty size gives a null image, which
    // windowImage still returns as a present value, unlike a window that was never named.
    void setPicture(std::uint32_t window, QSize size) {
        QImage image(size, QImage::Format_ARGB32);
        image.fill(Qt::black);
        std::lock_guard lock(mutex);
        pictures[window] = image;
    }

    bool screenRecording = true;
    // A request grants screen recording.
    bool grantOnRequest = false;
    mutable int preflights = 0;
    int requests = 0;
    mutable std::vector<std::uint32_t> listOptions;
    mutable std::vector<ImageRequest> imageRequests;

private:
    mutable std::mutex mutex;
    std::optional<platform::Value> list;
    std::map<std::uint32_t, QImage> pictures;
};

}  // namespace testSupport
