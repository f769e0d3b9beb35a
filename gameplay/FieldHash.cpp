/*
 * Feeds the grid data of a run into SHA-256 in a fixed order and returns the first 8 bytes of the
 * digest as a number. The Add overloads all end in the 32-bit one, so the order of the calls is
 * part of the result: moving, adding or dropping one gives different hashes for the same field.
 */
#include "gameplay/FieldHash.h"

#include <sha2.h>

#include <array>

#include "engine/core/BitCast.h"
#include "gameplay/RunState.h"

namespace hexfall {

namespace {

class Digest {
public:
    Digest() { SHA256Init(&context); }
    void Add(std::uint32_t value) {
        std::array<std::uint8_t, 4> bytes{};
        // Shifting puts the low byte first whatever the machine's byte order: 0x0102 goes in as 02
        // 01 00 00.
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
        // This finishes the context, so First64 has to be the last call on a Digest.
        SHA256Final(digest.data(), &context);
        std::uint64_t value = 0;
        for (std::size_t i = 0; i < 8; ++i) value |= std::uint64_t{digest[i]} << (8 * i);
        return value;
    }

private:
    SHA2_CTX context;
};

}  // namespace

std::uint64_t FieldHash(const RunState& run) {
    Digest d;
    d.Add(run.rows);
    d.Add(run.columns);
    d.Add(run.pairCheck);
    d.Add(run.endOfTurnCount);
    if (run.fieldPosition) d.Add(*run.fieldPosition);
    d.Add(run.cellCount);
    // Every cell of the list in turn, the empty ones as a mark of their own.
    auto cell = run.cells.begin();
    // The cells must be sorted by slot, since the iterator moves on only at a match; one out of
    // order would make the rest read as empty. With slots 0 and 2 of 3 filled, the marks are true,
    // false, true.
    for (int slot = 0; slot < run.cellCount; ++slot) {
        const bool occupied = cell != run.cells.end() && cell->slot == slot;
        d.Add(occupied);
        if (!occupied) continue;
        d.Add(slot);
        d.Add(cell->index);
        d.Add(cell->color.r);
        d.Add(cell->color.g);
        d.Add(cell->color.b);
        d.Add(cell->color.a);
        d.Add(cell->resistance);
        d.Add(cell->initialResistance);
        d.Add(cell->weight);
        d.Add(cell->state);
        d.Add(cell->multiplier);
        d.Add(cell->worldPosition);
        ++cell;
    }
    return d.First64();
}

}  // namespace hexfall
