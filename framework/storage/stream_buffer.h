// The shared, growable byte vector behind memory streams.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/ref.h"

namespace ccx {

/// A reference-counted byte vector that several memory streams may share.
class CCxStreamBuffer : public eng::Ref {
public:
    /// An empty buffer (autoreleased).
    static CCxStreamBuffer* create() { return eng::createAutoreleased<CCxStreamBuffer>(); }
    bool init() { return true; }

    std::vector<uint8_t>& getData() { return data_; }
    const std::vector<uint8_t>& getData() const { return data_; }

private:
    std::vector<uint8_t> data_;
};

}  // namespace ccx
