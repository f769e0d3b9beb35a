#include "gameplay/RunKeeper.h"

#include "engine/core/Coroutine.h"
#include "engine/log/Log.h"
#include "engine/log/PrintableText.h"
#include "engine/platform/GuardedFile.h"
#include "gameplay/GameManager.h"

namespace hexfall {

RunKeeper::RunKeeper() = default;
RunKeeper::~RunKeeper() = default;

void RunKeeper::Load() {
    if (!file) return;
    file->DiscardInterruptedWrite();
    engine::BoundedRead read = file->Read();
    if (read.failure == engine::ReadFailure::MISSING) return;
    std::string error = read.error;
    std::optional<RunState> run;
    if (read) run = KeptRun::Decode(read.bytes, error);
    if (run) {
        kept = std::move(run);
        engine::Log::Debug("kept run: a run at wave {0} can be resumed", kept->wavesCount);
        return;
    }
    const std::filesystem::path aside = file->KeepAside(file->Path());
    // What and where first: the reason may quote much of the file.
    engine::Log::Warning(
        "kept run: {0} is set aside as {1}, a new game starts; it is unusable ({2})",
        file->Path().string(), aside.empty() ? std::string("nothing (it stays)") : aside.string(),
        engine::PrintableText(error, 300));
}

void RunKeeper::Start() {
    // The scene hands over the data folder after creating the component, so the file is read here.
    if (files && folder)
        file = std::make_unique<engine::GuardedFile>(*files, *folder, FILE_NAME, "kept run",
                                                     MAX_BYTES, false);
    Load();
    if (kept) OnResumableChanged.Raise();
    if (!gameManager) return;
    subscriptions.emplace_back(gameManager->OnEndOfTurn.Subscribe([this] {
        // The launcher picks its next ball at the end of this frame: keep the run after that.
        StartRoutine(SaveAtEndOfFrame());
    }));
    subscriptions.emplace_back(gameManager->OnRetry.Subscribe([this] {
        if (starting) return;
        // Play starts a new game: the kept run is dropped.
        Drop();
    }));
    subscriptions.emplace_back(gameManager->OnGameOverChooseLeave.Subscribe([this] { Drop(); }));
    // Home from the pause menu leaves the run waiting: continue takes it up again.
    subscriptions.emplace_back(gameManager->OnGoToHome.Subscribe([this] {
        if (lastTurn.empty() || kept) return;
        std::string error;
        kept = KeptRun::Decode(lastTurn, error);
        if (kept) OnResumableChanged.Raise();
    }));
}

// Focus loss and quit come mid-turn, with balls in flight that no file holds: they write the
// run as the last end of turn left it, which is where a resumed game goes on.
void RunKeeper::OnDestroy() {
    if (RunInPlay()) Save();
    subscriptions.clear();
}

void RunKeeper::OnApplicationFocus(bool focused) {
    if (!focused && RunInPlay()) Save();
}

bool RunKeeper::RunInPlay() const {
    if (!gameManager || gameManager->Resuming()) return false;
    const GameManager::STATE state = gameManager->State();
    return state == GameManager::STATE::PLAYING || state == GameManager::STATE::PAUSE;
}

engine::Routine RunKeeper::SaveAtEndOfFrame() {
    co_await engine::EndOfFrame{};
    if (!RunInPlay()) co_return;
    lastTurn = KeptRun::Encode(gameManager->SettledRun());
    Save();
}

void RunKeeper::Save() {
    if (!file || lastTurn.empty()) return;
    const engine::Status saved = file->Save(lastTurn);
    if (!saved) engine::Log::Warning("kept run: not saved: {0}", saved.Error());
}

void RunKeeper::Drop() {
    const bool had = kept.has_value();
    kept.reset();
    lastTurn.clear();
    if (file && files && files->Exists(file->Path())) {
        const engine::Status removed = files->Remove(file->Path());
        if (!removed) engine::Log::Warning("kept run: not removed: {0}", removed.Error());
    }
    if (had) OnResumableChanged.Raise();
}

void RunKeeper::Resume() {
    if (!kept || !gameManager) return;
    const RunState run = std::move(*kept);
    kept.reset();
    lastTurn = KeptRun::Encode(run);
    OnResumableChanged.Raise();
    starting = true;
    gameManager->ContinueRun(run);
    starting = false;
}

}  // namespace hexfall
