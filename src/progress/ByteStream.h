#pragma once
// The byte streams the bit codec wraps. A stream delivers full read requests
// except at its end.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <vector>

class ByteStream {
public:
    virtual ~ByteStream() = default;
    /// Up to count bytes into dst; returns how many were read (0 at the end).
    virtual std::size_t read(std::uint8_t* dst, std::size_t count) = 0;
    /// Writes one byte at the position (overwriting or appending) and advances.
    virtual void write(std::uint8_t byte) = 0;
    /// Moves the position by offset bytes (negative: back). Throws std::out_of_range
    /// before the start.
    virtual void seekRelative(std::int64_t offset) = 0;
    virtual void flush() {}
    virtual void close() {}
};

/// A growable in-memory stream.
class MemoryStream final : public ByteStream {
public:
    MemoryStream() = default;
    explicit MemoryStream(std::vector<std::uint8_t> bytes) : data_(std::move(bytes)) {}
    MemoryStream(const std::uint8_t* bytes, std::size_t size) : data_(bytes, bytes + size) {}

    std::size_t read(std::uint8_t* dst, std::size_t count) override {
        checkOpen();
        std::size_t n = position_ < data_.size() ? std::min(count, data_.size() - position_) : 0;
        for (std::size_t i = 0; i < n; ++i) dst[i] = data_[position_ + i];
        position_ += n;
        return n;
    }
    void write(std::uint8_t byte) override {
        checkOpen();
        if (position_ < data_.size()) data_[position_] = byte;
        else { data_.resize(position_); data_.push_back(byte); }
        ++position_;
    }
    void seekRelative(std::int64_t offset) override {
        checkOpen();
        if (offset < 0 && static_cast<std::uint64_t>(-offset) > position_)
            throw std::out_of_range("An attempt was made to move the position before the beginning of the stream.");
        position_ = static_cast<std::size_t>(static_cast<std::int64_t>(position_) + offset);
    }
    void close() override { closed_ = true; }

    std::size_t position() const { return position_; }
    std::size_t length() const { return data_.size(); }
    /// Every byte in the stream (also after close).
    const std::vector<std::uint8_t>& bytes() const { return data_; }
    std::vector<std::uint8_t> toArray() const { return data_; }

private:
    void checkOpen() const {
        if (closed_) throw std::logic_error("Cannot access a closed stream.");
    }
    std::vector<std::uint8_t> data_;
    std::size_t position_ = 0;
    bool closed_ = false;
};
