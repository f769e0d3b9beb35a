#pragma once

#include <cstdint>
#include <span>
#include <stdexcept>
#include <string>
#include <vector>

#include "progression/ProfileData.h"
#include "progression/nrbf/Graph.h"

namespace hexfall {

/// Raised when a well-formed message holds something other than a profile record.
class NotAProfileError : public std::runtime_error {
public:
    explicit NotAProfileError(const std::string& message) : std::runtime_error(message) {}
};

/// Maps ProfileData to and from the save file's object graph: the root `Profile+ProfileData`
/// with its members in declaration order, the nested `Profile+TutoData` and `Profile+NotifData`,
/// the standard Dictionary and List forms for the collections, and `SKIN_STATE` values as
/// enumeration records, followed by a SaveChecksum. The game's own library name is a setting;
/// reading accepts any library name, null collections and records (read back empty),
/// dictionaries without pairs and files without a checksum, but every record must have exactly
/// the members of its class, in order, with their types.
class ProfileSerializer {
public:
    static constexpr const char* DEFAULT_LIBRARY =
        "Hexfall, Version=0.0.0.0, Culture=neutral, PublicKeyToken=null";
    static constexpr const char* PROFILE_CLASS = "Profile+ProfileData";
    static constexpr const char* TUTO_CLASS = "Profile+TutoData";
    static constexpr const char* NOTIF_CLASS = "Profile+NotifData";
    static constexpr const char* SKIN_STATE_ENUM = "SKIN_STATE";

    /// `library` is the full name of the game's library, as written in the file.
    explicit ProfileSerializer(std::string library = DEFAULT_LIBRARY);

    const std::string& Library() const { return library; }

    nrbf::Graph ToGraph(const ProfileData& data) const;
    /// Raises NotAProfileError for another root class, nrbf::FormatError for members that do
    /// not have the profile's shape.
    ProfileData FromGraph(const nrbf::Graph& graph) const;

    /// Replaces `out` with the encoded profile and its checksum. Raises nrbf::FormatError.
    void Serialize(const ProfileData& data, std::vector<std::uint8_t>& out) const;
    std::vector<std::uint8_t> Serialize(const ProfileData& data) const;
    /// Raises nrbf::FormatError (a checksum that does not match included) or NotAProfileError.
    ProfileData Deserialize(std::span<const std::uint8_t> bytes) const;

private:
    std::string library;
};

}  // namespace hexfall
