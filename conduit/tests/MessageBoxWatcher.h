// Watches this process for message boxes while code that may show them runs on the test thread,
// reads each box and closes it with its OK button (or, lacking one, its first button).
//
// The watcher thread is running before the constructor returns: a box shown by a DLL's start-up
// is shown under the loader lock, and a thread started then could not begin until the load ends.
#pragma once

#include <atomic>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

struct SeenMessageBox {
    std::string title;
    std::string text;
    std::vector<std::string> buttons;
    bool errorIcon = false;
};

class MessageBoxWatcher {
public:
    MessageBoxWatcher();
    ~MessageBoxWatcher();
    MessageBoxWatcher(const MessageBoxWatcher&) = delete;
    MessageBoxWatcher& operator=(const MessageBoxWatcher&) = delete;

    // Stops watching and answers every box seen, in order.
    std::vector<SeenMessageBox> Stop();

private:
    void Watch();

    std::atomic<bool> stop_{false};
    std::mutex mutex_;
    std::vector<SeenMessageBox> seen_;
    void* errorIcon_ = nullptr;
    std::thread thread_;
};
