// Where a benchmark document's bytes come from: memory, or a generator that makes them as they
// are read. The host's callbacks read and move through this.
#pragma once

#include "GeneratedDocument.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string_view>

namespace benchhost {

class DocumentSource {
public:
    virtual ~DocumentSource() = default;
    virtual uint64_t Size() const = 0;
    virtual uint64_t Position() const = 0;
    // Copies the next bytes to `out`, `count` of them or fewer at the end.
    virtual size_t Read(uint8_t* out, size_t count) = 0;
    // Any position from 0 up; beyond the end it stays at the end.
    virtual void MoveTo(uint64_t target) = 0;
};

// A document held in memory by the caller.
class MemorySource final : public DocumentSource {
public:
    explicit MemorySource(std::string_view bytes) : bytes_(bytes) {}
    uint64_t Size() const override { return bytes_.size(); }
    uint64_t Position() const override { return position_; }
    size_t Read(uint8_t* out, size_t count) override {
        const size_t take = std::min(count, bytes_.size() - position_);
        std::memcpy(out, bytes_.data() + position_, take);
        position_ += take;
        return take;
    }
    void MoveTo(uint64_t target) override {
        position_ = static_cast<size_t>(std::min<uint64_t>(target, bytes_.size()));
    }

private:
    std::string_view bytes_;
    size_t position_ = 0;
};

// A document made on the fly, never stored.
class GeneratedSource final : public DocumentSource {
public:
    explicit GeneratedSource(generate::GeneratedDocument& document) : document_(document) {}
    uint64_t Size() const override { return document_.Size(); }
    uint64_t Position() const override { return document_.Position(); }
    size_t Read(uint8_t* out, size_t count) override { return document_.Produce(out, count); }
    void MoveTo(uint64_t target) override { document_.MoveTo(target); }

private:
    generate::GeneratedDocument& document_;
};

} // namespace benchhost
