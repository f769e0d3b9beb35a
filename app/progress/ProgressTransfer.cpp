/*
 * Export collects the known files into a ProgressFile and writes it out. Import runs in three
 * stages whose order matters: read and check the whole source in memory, write the current
 * progress to a backup, and only then touch the files in place. Collect and Write serve both
 * directions, so a backup is an ordinary progress file that can itself be imported. Failures
 * travel up as a Status or Result holding a sentence for the player.
 */
#include "app/progress/ProgressTransfer.h"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <exception>
#include <optional>
#include <span>
#include <utility>

#include <fmt/format.h>

#include "app/replay/ReplayFile.h"
#include "engine/platform/DataFolder.h"
#include "engine/platform/FileSystem.h"
#include "engine/platform/MemoryFileSystem.h"
#include "progression/ProfileSerializer.h"
#include "progression/ProfileStore.h"
#include "services/social/GameServicesStore.h"

namespace hexfall {

namespace {

// Only a view: `text` must outlive the span.
std::span<const std::uint8_t> Bytes(const std::string& text) {
    return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
}

/// The best score of a profile file, or none when it does not read.
std::optional<std::int32_t> BestScore(const std::string& profile) {
    try {
        return ProfileSerializer().Deserialize(Bytes(profile)).highScore;
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

}  // namespace

ProgressTransfer::ProgressTransfer(engine::FileSystem& files, std::filesystem::path dataRoot)
    : files(files), root(std::move(dataRoot)) {}

engine::Result<ProgressFile> ProgressTransfer::Collect() {
    ProgressFile progress;
    for (const std::string& name : ProgressFile::KnownFiles()) {
        engine::BoundedRead read = files.ReadBounded(root / name, ProgressFile::MAX_BYTES);
        // A missing file is normal, as a new install may not have them all. Any other read failure
        // ends the collection, because Import relies on the result as its backup and a silent gap
        // there would lose that file.
        if (read.failure == engine::ReadFailure::MISSING) continue;
        if (!read)
            return engine::Result<ProgressFile>::Failure(
                fmt::format("cannot read {0}: {1}", name, read.error));
        progress.entries.push_back({name, std::move(read.bytes)});
    }
    return engine::Result<ProgressFile>::Ok(std::move(progress));
}

engine::Status ProgressTransfer::Write(const std::filesystem::path& target,
                                       const ProgressFile& progress) {
    // A bare file name has no parent, and then there is no folder to make.
    if (target.has_parent_path())
        if (engine::Status made = files.CreateFolders(target.parent_path()); !made) return made;
    return files.WriteAtomic(target, progress.Encode());
}

engine::Status ProgressTransfer::Export(const std::filesystem::path& target) {
    engine::Result<ProgressFile> progress = Collect();
    if (!progress) return engine::Status::Failure(progress.Error());
    // Other known files, such as settings, are not enough: Import refuses a file without a
    // profile, so one is not written here.
    if (!progress.Value().Find(ProfileStore::FILE_DATA))
        return engine::Status::Failure(fmt::format(
            "there is no progress to export yet: no profile in {0}", root.string()));
    return Write(target, progress.Value());
}

engine::Result<std::filesystem::path> ProgressTransfer::FreeExportPath(const std::string& stem) {
    // Takes the lowest free number: with progress-1 and progress-3 present the answer is
    // progress-2. It only looks and creates nothing; the exports folder is made later by Write.
    for (int n = 1; n < 100000; ++n) {
        std::filesystem::path path =
            root / EXPORTS / fmt::format("{0}-{1}{2}", stem, n, ProgressFile::EXTENSION);
        if (!files.Exists(path)) return engine::Result<std::filesystem::path>::Ok(path);
    }
    return engine::Result<std::filesystem::path>::Failure(
        fmt::format("no free name is left in {0}", (root / EXPORTS).string()));
}

engine::Result<std::filesystem::path> ProgressTransfer::ExportToFolder() {
    engine::Result<std::filesystem::path> path = FreeExportPath("progress");
    if (!path) return path;
    if (engine::Status done = Export(path.Value()); !done)
        return engine::Result<std::filesystem::path>::Failure(done.Error());
    return path;
}

std::string ProgressTransfer::Check(const ProgressFile::Entry& entry) {
    // The exact names come before the suffixes, so a file with a reader of its own is not let
    // through on the JSON syntax test alone.
    if (entry.name == ProfileStore::FILE_DATA) {
        try {
            ProfileSerializer().Deserialize(Bytes(entry.bytes));
        } catch (const std::exception& e) {
            return fmt::format("its profile does not read ({0})", e.what());
        }
    } else if (entry.name == GameServicesStore::FILE_NAME) {
        // Parsed by the store itself, over a folder in memory that nothing is saved to.
        engine::MemoryFileSystem memory;
        engine::DataFolder folder(memory, "/progress");
        GameServicesStore store(memory, folder);
        if (engine::Status parsed = store.Parse(entry.bytes); !parsed)
            return fmt::format("its game services file does not read ({0})", parsed.Error());
    } else if (entry.name.ends_with(".replay")) {
        std::string error;
        if (!Replay::Decode(entry.bytes, error))
            return fmt::format("its best replay does not read ({0})", error);
    } else if (entry.name.ends_with(".json")) {
        if (!nlohmann::json::accept(entry.bytes))
            return fmt::format("its {0} is not JSON", entry.name);
    }
    return {};
}

engine::Result<ProgressTransfer::Imported> ProgressTransfer::Import(
    const std::filesystem::path& source) {
    using R = engine::Result<Imported>;
    engine::BoundedRead read = files.ReadBounded(source, ProgressFile::MAX_BYTES);
    if (!read) return R::Failure(fmt::format("cannot read {0}: {1}", source.string(), read.error));
    // `why` carries the verdict of all three checks: Decode sets it on failure, then a lacking
    // profile, then the first entry that Check turns down. Still empty, it means that `incoming`
    // holds a value with a profile in it, which the lookups below depend on.
    std::string why;
    std::optional<ProgressFile> incoming = ProgressFile::Decode(read.bytes, why);
    if (incoming && !incoming->Find(ProfileStore::FILE_DATA)) why = "it holds no profile";
    for (std::size_t i = 0; incoming && why.empty() && i < incoming->entries.size(); ++i)
        why = Check(incoming->entries[i]);
    if (!why.empty())
        return R::Failure(fmt::format("{0} cannot be imported: {1}. Nothing was changed.",
                                      source.string(), why));

    // Collected before any write, so an unreadable current file stops the import while everything
    // is still in place.
    engine::Result<ProgressFile> current = Collect();
    if (!current)
        return R::Failure(fmt::format("the current progress cannot be kept aside first ({0}). "
                                      "Nothing was changed.",
                                      current.Error()));
    Imported imported;
    const std::optional<std::int32_t> newBest =
        BestScore(incoming->Find(ProfileStore::FILE_DATA)->bytes);
    if (const ProgressFile::Entry* old = current.Value().Find(ProfileStore::FILE_DATA)) {
        const std::optional<std::int32_t> oldBest = BestScore(old->bytes);
        // Both scores must be readable to compare. An import of 1200 over 5000 adds the note; an
        // equal or higher score adds none.
        if (oldBest && newBest && *newBest < *oldBest)
            imported.notes.push_back(fmt::format(
                "The imported best score is {0}, lower than this install's {1}: the best of {1} "
                "is only in the backup now.",
                *newBest, *oldBest));
    }
    // Asks for any entry, not just a profile, so settings alone are backed up too. With nothing to
    // keep, `backup` stays empty, and the caller can tell from that.
    if (!current.Value().entries.empty()) {
        engine::Result<std::filesystem::path> backup = FreeExportPath("before-import");
        // Write runs only if a free name was found; either failure ends in the same refusal,
        // before the first file is replaced.
        engine::Status kept = backup ? Write(backup.Value(), current.Value())
                                     : engine::Status::Failure(backup.Error());
        if (!kept)
            return R::Failure(fmt::format("the current progress cannot be kept aside first ({0}). "
                                          "Nothing was changed.",
                                          kept.Error()));
        imported.backup = backup.Value();
    }

    // The first changes to the progress itself happen here. The loop goes over the known names,
    // not the incoming entries, so that files of the old progress do not linger among the new.
    // Exports and backups are not on the list and stay untouched.
    for (const std::string& name : ProgressFile::KnownFiles()) {
        const std::filesystem::path path = root / name;
        const ProgressFile::Entry* entry = incoming->Find(name);
        engine::Status done = engine::Status::Ok();
        if (!entry) {
            // A file of the replaced progress that the new one does not have (it is in the
            // backup).
            done = files.Remove(path);
        } else {
            // replays/best.replay lies in a subfolder that a new install may not have yet.
            done = files.CreateFolders(path.parent_path());
            if (done) done = files.WriteAtomic(path, entry->bytes);
        }
        // Each write is atomic, but the set is not: a stop at the third name leaves the first two
        // already replaced. That is why the message names the backup instead of saying that
        // nothing was changed.
        if (!done)
            return R::Failure(fmt::format(
                "the import stopped at {0} ({1}); the progress from before is in {2}", name,
                done.Error(), imported.backup.string()));
    }
    return R::Ok(std::move(imported));
}

}  // namespace hexfall
