/*
 * Turns lifecycle callbacks into "label.Method" strings appended to a journal that the caller
 * owns, so the call order across several components can be compared as one plain vector.
 */
#pragma once
// A component that writes every lifecycle call it gets into a shared journal.

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"

namespace engine::test {

using Journal = std::vector<std::string>;

class Recorder : public Component {
public:
    Recorder(Journal& journal, std::string label, int order = 0)
        : journal(journal), label(std::move(label)), order(order) {}
    void Awake() override { Note("Awake"); }
    void Start() override { Note("Start"); }
    void Update() override { Note("Update"); }
    void LateUpdate() override { Note("LateUpdate"); }
    void OnEnable() override { Note("OnEnable"); }
    void OnDisable() override { Note("OnDisable"); }
    void OnDestroy() override { Note("OnDestroy"); }
    int ExecutionOrder() const override { return order; }

    // With the label "a", Note("Start") appends "a.Start".
    void Note(const char* what) { journal.push_back(label + "." + what); }

    // Held by reference, so the journal must outlive the component, whose OnDestroy also writes to
    // it.
    Journal& journal;
    std::string label;
    int order;
};

}  // namespace engine::test
