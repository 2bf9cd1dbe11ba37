// A length-prefixed string of at most 255 code page 437 characters, kept in
// place (no heap). Assigning a longer text cuts it to 255.
#pragma once

#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

namespace tarv::platform {

// Holds a length byte and a fixed array, so copying a string copies its bytes and nothing is
// allocated. Text beyond the capacity is dropped silently by assignment and appending alike, and
// the + operators build on the += ones, so they cut the same way. Only the first length_
// characters count: shortening leaves the old bytes behind, and comparisons go through view() and
// ignore them.
class ShortString {
  public:
    static constexpr int Capacity = 255;

    ShortString() = default;
    ShortString(std::string_view text) { Assign(text); }
    ShortString(const char* text) { Assign(std::string_view(text)); }
    ShortString(const std::string& text) { Assign(std::string_view(text)); }

    void Assign(std::string_view text) {
        // Limited before the cast: a text of 300 gives 255, where the bare cast would give 44.
        length_ = static_cast<uint8_t>(text.size() > Capacity ? Capacity : text.size());
        std::memcpy(chars_, text.data(), length_);
    }

    int size() const { return length_; }
    bool empty() const { return length_ == 0; }
    // No terminating zero is kept, so pass size() along with the pointer.
    const char* data() const { return chars_; }
    char* data() { return chars_; }
    std::string_view view() const { return std::string_view(chars_, length_); }
    std::string str() const { return std::string(view()); }

    // 0-based access, as with any C++ container.
    char operator[](int i) const { return chars_[i]; }
    char& operator[](int i) { return chars_[i]; }
    // Codes from 128 up may be negative as plain char; here 0xE1 is 225.
    uint8_t Byte(int i) const { return static_cast<uint8_t>(chars_[i]); }

    // Keeps the first n characters (no effect when n >= size()).
    void Cut(int n) {
        if (n < length_)
            length_ = static_cast<uint8_t>(n < 0 ? 0 : n);
    }
    // Only the length changes: growing exposes whatever bytes the array already holds, so fill
    // them through data().
    void SetLength(int n) {
        length_ = static_cast<uint8_t>(n < 0 ? 0 : (n > Capacity ? Capacity : n));
    }

    ShortString& operator+=(std::string_view text) {
        // With 250 characters held, room is 5, so a text of 10 adds its first 5.
        int room = Capacity - length_;
        int n = static_cast<int>(text.size()) < room ? static_cast<int>(text.size()) : room;
        std::memcpy(chars_ + length_, text.data(), n);
        length_ = static_cast<uint8_t>(length_ + n);
        return *this;
    }
    ShortString& operator+=(const ShortString& other) { return *this += other.view(); }
    ShortString& operator+=(char c) {
        // At 255 another character would land past the array and wrap the length to 0.
        if (length_ < Capacity)
            chars_[length_++] = c;
        return *this;
    }

    friend ShortString operator+(ShortString a, std::string_view b) { return a += b; }
    friend ShortString operator+(ShortString a, const ShortString& b) { return a += b.view(); }
    friend ShortString operator+(ShortString a, const char* b) { return a += std::string_view(b); }
    friend ShortString operator+(ShortString a, char b) { return a += b; }
    friend ShortString operator+(const char* a, const ShortString& b) {
        return ShortString(a) += b.view();
    }
    friend bool operator==(const ShortString& a, const ShortString& b) {
        return a.view() == b.view();
    }
    friend bool operator==(const ShortString& a, std::string_view b) { return a.view() == b; }
    // Without this overload a literal would convert equally well to ShortString and string_view,
    // an ambiguous call.
    friend bool operator==(const ShortString& a, const char* b) {
        return a.view() == std::string_view(b);
    }
    friend bool operator==(const ShortString& a, const std::string& b) {
        return a.view() == std::string_view(b);
    }

  private:
    uint8_t length_ = 0;
    char chars_[Capacity] = {};
};

}  // namespace tarv::platform
