/*
 * Feeds the grid's state into one SHA-256 computation and returns eight bytes of the result. Cells
 * are visited in index order and each number goes in as four bytes, so the order of the Add calls
 * is part of the fingerprint: moving, adding or dropping one changes the value for an unchanged
 * field.
 */
#include "gameplay/FieldHash.h"

#include <sha2.h>

#include <array>

#include "engine/core/BitCast.h"
#include "engine/core/Transform.h"
#include "gameplay/Bubble.h"
#include "gameplay/BubbleGrid.h"
#include "gameplay/MultiplierBubble.h"

namespace hexfall {

namespace {

// Holds a single computation: First64 finalises the context, so it comes once, after the last Add.
class Digest {
public:
    Digest() { SHA256Init(&context); }
    void Add(std::uint32_t value) {
        std::array<std::uint8_t, 4> bytes{};
        // Low byte first whatever the machine's own order: 0x01020304 goes in as 04 03 02 01.
        for (std::size_t i = 0; i < bytes.size(); ++i)
            bytes[i] = static_cast<std::uint8_t>(value >> (8 * i));
        SHA256Update(&context, bytes.data(), bytes.size());
    }
    void Add(int value) { Add(static_cast<std::uint32_t>(value)); }
    void Add(bool value) { Add(value ? 1u : 0u); }
    // Bits, not values: a difference in the last bit of a place is a different field.
    void Add(float value) { Add(engine::BitCast<std::uint32_t>(value)); }
    void Add(engine::Vec3 v) {
        Add(v.x);
        Add(v.y);
        Add(v.z);
    }
    std::uint64_t First64() {
        std::array<std::uint8_t, SHA256_DIGEST_LENGTH> digest{};
        SHA256Final(digest.data(), &context);
        std::uint64_t value = 0;
        for (std::size_t i = 0; i < 8; ++i) value |= std::uint64_t{digest[i]} << (8 * i);
        return value;
    }

private:
    SHA2_CTX context;
};

}  // namespace

std::uint64_t FieldHash(const BubbleGrid& grid) {
    Digest d;
    d.Add(grid.Rows());
    d.Add(grid.Columns());
    d.Add(grid.PairCheck());
    d.Add(grid.EndOfTurnCount());
    if (grid.bubblesContainer) d.Add(grid.bubblesContainer->LocalPosition());
    const auto& cells = grid.Bubbles();
    d.Add(static_cast<int>(cells.size()));
    for (std::size_t i = 0; i < cells.size(); ++i) {
        const Bubble* b = cells[i];
        // An empty cell adds this flag alone; a filled one adds it and then its values.
        d.Add(b != nullptr);
        if (!b) continue;
        d.Add(static_cast<int>(i));
        d.Add(b->Index());
        const engine::Color c = b->Color();
        d.Add(c.r);
        d.Add(c.g);
        d.Add(c.b);
        d.Add(c.a);
        d.Add(b->CurrentResistance());
        d.Add(b->InitialResistance());
        d.Add(b->Weight());
        d.Add(static_cast<int>(b->State()));
        // Separates a multiplier from another bubble whose numbers, colour and place are all the
        // same.
        d.Add(dynamic_cast<const MultiplierBubble*>(b) != nullptr);
        d.Add(b->GetTransform().Position());
    }
    return d.First64();
}

}  // namespace hexfall
