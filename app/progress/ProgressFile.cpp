/*
 * Turns a set of named files into one block of bytes and back. Encode writes the header and
 * entries, then appends a digest of all that. Decode goes from the outside in: size, magic,
 * digest, version, and only then the entries, which a Cursor reads with a bounds check at each
 * step. It stops at the first thing wrong, so its caller gets either a complete ProgressFile or
 * one reason.
 */
#include "app/progress/ProgressFile.h"

#include <sha2.h>

#include <algorithm>
#include <array>

#include <fmt/format.h>

#include "engine/log/PrintableText.h"

namespace hexfall {

namespace {

using Digest = std::array<unsigned char, SHA256_DIGEST_LENGTH>;

Digest Sha256(std::string_view bytes) {
    Digest digest{};
    SHA2_CTX context;
    SHA256Init(&context);
    SHA256Update(&context, reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
    SHA256Final(digest.data(), &context);
    return digest;
}

// Shifts instead of copying memory, so the byte order is the same on every machine: 1 becomes 01
// 00 00 00.
void PutU32(std::string& out, std::uint32_t value) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<char>((value >> (8 * i)) & 0xFF));
}

/// Reads the body after the header, refusing anything that runs past its end.
class Cursor {
public:
    explicit Cursor(std::string_view bytes) : bytes(bytes) {}

    bool U8(std::uint8_t& out) {
        if (bytes.size() - at < 1) return false;
        out = static_cast<std::uint8_t>(bytes[at++]);
        return true;
    }
    bool U32(std::uint32_t& out) {
        if (bytes.size() - at < 4) return false;
        out = 0;
        // Each char goes through uint8_t first; where char is signed, a byte of 0x80 or more would
        // otherwise spread ones over the higher bits.
        for (int i = 0; i < 4; ++i)
            out |= static_cast<std::uint32_t>(static_cast<std::uint8_t>(bytes[at + i])) << (8 * i);
        at += 4;
        return true;
    }
    bool Take(std::size_t count, std::string& out) {
        // Compares with what is left instead of adding `count` to `at`, a sum that could wrap
        // where size_t has 32 bits. `at` never passes the end, so the subtraction cannot.
        if (bytes.size() - at < count) return false;
        out.assign(bytes.substr(at, count));
        at += count;
        return true;
    }
    bool AtEnd() const { return at == bytes.size(); }

private:
    std::string_view bytes;
    std::size_t at = 0;
};

}  // namespace

// Collecting, decoding and importing all go by this list. A new name here is also a format matter:
// a game whose list lacks it refuses any file that carries it.
const std::vector<std::string>& ProgressFile::KnownFiles() {
    static const std::vector<std::string> names = {"data.bin", "game_services.json",
                                                   "replays/best.replay", "settings.json"};
    return names;
}

// The pointer goes into `entries`, so it is good only until that vector changes.
const ProgressFile::Entry* ProgressFile::Find(std::string_view name) const {
    for (const Entry& e : entries)
        if (e.name == name) return &e;
    return nullptr;
}

std::string ProgressFile::Encode() const {
    std::string out(MAGIC);
    PutU32(out, VERSION);
    PutU32(out, static_cast<std::uint32_t>(entries.size()));
    for (const Entry& e : entries) {
        // One byte is enough for the length: the longest known name, replays/best.replay, has 19
        // characters.
        out.push_back(static_cast<char>(e.name.size()));
        out += e.name;
        PutU32(out, static_cast<std::uint32_t>(e.bytes.size()));
        out += e.bytes;
    }
    const Digest digest = Sha256(out);
    out.append(reinterpret_cast<const char*>(digest.data()), digest.size());
    return out;
}

std::optional<ProgressFile> ProgressFile::Decode(std::string_view bytes, std::string& error) {
    auto refuse = [&](std::string why) -> std::optional<ProgressFile> {
        error = std::move(why);
        return std::nullopt;
    };
    if (bytes.size() > MAX_BYTES)
        return refuse(fmt::format("it is too large for a progress file ({0} bytes)", bytes.size()));
    // substr stops at the end of shorter input, so this can run before the length check; a file
    // cut off after its magic is then called damaged, not foreign.
    if (bytes.substr(0, MAGIC.size()) != MAGIC)
        return refuse("it is not a Hexfall progress file");
    if (bytes.size() < MAGIC.size() + 8 + SHA256_DIGEST_LENGTH)
        return refuse("it is cut short: the file is damaged");
    const std::string_view body = bytes.substr(0, bytes.size() - SHA256_DIGEST_LENGTH);
    const Digest digest = Sha256(body);
    if (!std::equal(digest.begin(), digest.end(),
                    reinterpret_cast<const unsigned char*>(bytes.data() + body.size())))
        return refuse("its checksum does not match: the file is damaged");

    Cursor in(body.substr(MAGIC.size()));
    std::uint32_t version = 0, count = 0;
    // Neither read can fail: the length check above left at least 8 bytes after the magic.
    in.U32(version);
    in.U32(count);
    // Comes after the checksum, so a version number changed by damage is reported as damage and
    // not as another format.
    if (version != VERSION)
        return refuse(fmt::format(
            "it was made by a version of the game with progress format {0}, and this one reads "
            "format {1}",
            version, VERSION));
    ProgressFile file;
    const std::vector<std::string>& known = KnownFiles();
    // A false count cannot keep this going: with four known names, each allowed once, a fifth
    // entry is refused.
    for (std::uint32_t i = 0; i < count; ++i) {
        std::uint8_t nameLength = 0;
        std::uint32_t size = 0;
        Entry e;
        if (!in.U8(nameLength) || !in.Take(nameLength, e.name) || !in.U32(size) ||
            !in.Take(size, e.bytes))
            return refuse("its files run past its end: the file is damaged");
        // An unknown name can be any bytes up to 255 long, hence PrintableText in the message; the
        // duplicate message below prints a name already found in the list.
        if (std::find(known.begin(), known.end(), e.name) == known.end())
            return refuse(fmt::format("it holds a file this version does not know (\"{0}\")",
                                      engine::PrintableText(e.name, 80)));
        if (file.Find(e.name)) return refuse(fmt::format("it holds \"{0}\" twice", e.name));
        file.entries.push_back(std::move(e));
    }
    if (!in.AtEnd()) return refuse("it has bytes after its last file: the file is damaged");
    return file;
}

}  // namespace hexfall
