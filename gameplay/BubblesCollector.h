#pragma once
// The trigger area at the bottom edge that catches the bubbles falling out of the field and
// announces each one once; the session controller relays the announcement to the booster, the
// profile and the achievements.

#include "engine/core/Component.h"
#include "engine/core/Event.h"

namespace hexfall {

class Bubble;

class BubblesCollector : public engine::Component {
public:
    /// A falling bubble was caught (it is CAN_BE_COLLECTED when this runs).
    engine::Event<Bubble*> OnBubbleCollected;
    /// Ends the game; the contact handling never raises it.
    engine::Event<> OnGameOver;

    void OnTriggerEnter2D(engine::Collider2D& other) override;
};

}  // namespace hexfall
