#pragma once
// A value that every search of a refresh or a calendar needs for the same "today" (the sun's
// noon positions, its samples over the year): made once, by the first search that asks, and
// read by the others on every thread; made again when a search asks for another day.
#include <cmath>
#include <memory>
#include <mutex>

namespace tovenka {

template <class T>
class SharedForDay {
public:
    // The value for `day`, made with make(day) when there is none for it yet.
    template <class Make>
    std::shared_ptr<const T> For(double day, Make make) {
        const std::lock_guard lock(mutex_);
        if (!value_ || day_ != day) {
            value_ = std::make_shared<const T>(make(day));
            day_ = day;
        }
        return value_;
    }

private:
    std::mutex mutex_;
    double day_ = std::nan("");
    std::shared_ptr<const T> value_;
};

}  // namespace tovenka
