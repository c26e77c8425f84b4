/*
 * One filler appends to a reserved buffer and reports its progress, while readers wait for the
 * count to pass what they already have. The mutex guards the count, the outcome and the buffer
 * pointer but not the bytes, so a reader may touch only those below the count it was given. The
 * first outcome stands; later reports are ignored.
 */
#include "framework/filling_bytes.h"

#include <algorithm>

#include "platform/large_buffers.h"

namespace lmf {

namespace {

// From this length on, the reserved buffer asks for huge pages (see platform/large_buffers.h).
constexpr std::size_t kHugePageReservation = 8 << 20;

}  // namespace

FillingBytes::FillingBytes(std::size_t length)
    : length_(length), buffer_(std::make_shared<std::vector<std::uint8_t>>()) {
  buffer_->reserve(length);
  if (length >= kHugePageReservation) platform::prefer_huge_pages(buffer_->data(), buffer_->capacity());
  // Taken after the reserve, which fixes the address for as long as the filler stays within
  // `length`.
  base_ = buffer_->data();
}

std::shared_ptr<const std::vector<std::uint8_t>> FillingBytes::bytes() const {
  std::lock_guard lock(mutex_);
  return buffer_;
}

void FillingBytes::filled(std::size_t count) {
  {
    std::lock_guard lock(mutex_);
    if (settled_) return;
    // The count neither falls nor passes the length: at 40 of 100, a report of 30 leaves 40 and
    // one of 130 gives 100.
    count_ = std::min(std::max(count_, count), length_);
  }
  changed_.notify_all();
}

void FillingBytes::settle(std::optional<std::string> why) {
  std::shared_ptr<std::vector<std::uint8_t>> released;  // freed outside the lock, once no reader holds it
  {
    std::lock_guard lock(mutex_);
    if (settled_) return;
    settled_ = Clock::now();
    failure_ = std::move(why);
    // From here on buffer() must not be called, and data() is valid only for a reader that took
    // bytes() earlier.
    released = std::move(buffer_);
  }
  changed_.notify_all();
}

void FillingBytes::complete() {
  std::size_t in;
  {
    std::lock_guard lock(mutex_);
    in = count_;
  }
  // Checked after the lock is released, because settle() takes the same mutex.
  if (in < length_) {
    settle("Failed to read chunk: the body ended after " + std::to_string(in) + " of its " + std::to_string(length_) +
           " announced bytes");
    return;
  }
  settle(std::nullopt);
}

void FillingBytes::fail(std::string why) { settle(std::move(why)); }

Result<std::size_t> FillingBytes::wait_beyond(std::size_t have) {
  std::unique_lock lock(mutex_);
  // Once the filling is over, the count may equal `have`, which tells the reader that nothing more
  // comes.
  changed_.wait(lock, [&] { return count_ > have || settled_; });
  if (failure_) return Failure{*failure_};
  return count_;
}

std::optional<FillingBytes::Clock::time_point> FillingBytes::settled_at() const {
  std::lock_guard lock(mutex_);
  return settled_;
}

std::optional<std::string> FillingBytes::failure() const {
  std::lock_guard lock(mutex_);
  return failure_;
}

}  // namespace lmf
