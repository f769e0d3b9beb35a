// The field's fingerprint: the same field gives the same value however often it is taken, and
// any one change a turn can make to a cell (or to where the field sits) gives another.

#include "gameplay/FieldHash.h"

#include <functional>

#include "tests/gameplay/FieldFixture.h"

namespace hexfall::testing {
namespace {

// The helpers are public because the changes in the table below are lambdas outside the class,
// which cannot reach the fixture's protected grid and Place.
class FieldHashTest : public FieldFixture {
public:
    // For the table of changes.
    Bubble* Cell(int index) { return grid->GetBubbleAt(index); }
    void Clear(int index) { grid->SetBubbleAt(index, nullptr); }
    void Put(int index, engine::Color c, int number) { Place(index, c, number); }
    void PutMultiplier(int index, engine::Color c, int number) {
        Place<MultiplierBubble>(index, c, number);
    }
    // Sets the container's place outright. The bubbles are its children and keep their local
    // positions, so only where the field sits differs.
    void SlideField(float y) { grid->bubblesContainer->SetLocalPosition({0.0f, y, 0.0f}); }
    /// The fingerprint of the field's part of a run's record.
    std::uint64_t Hash() const {
        // A fresh record for each call, so two values can differ only through what KeepField
        // wrote.
        RunState run;
        grid->KeepField(run);
        return FieldHash(run);
    }

protected:
    void SetUp() override {
        FieldFixture::SetUp();
        // The base SetUp must come first, as it creates the grid and pool that this and Place use.
        EmptyField();
        Place(0, RED, 3);
        Place(1, BLUE, 1, 2);
        // With five columns, cell 7 is row 1, column 2, so the field spans two rows.
        Place(7, GREEN, 12);
    }
};

TEST_F(FieldHashTest, TheSameFieldGivesTheSameValueAndTakingItChangesNothing) {
    const std::uint64_t first = Hash();
    EXPECT_EQ(Hash(), first);
    host.RunFrame();
    EXPECT_EQ(Hash(), first) << "a frame with nothing happening moves nothing";
    EXPECT_EQ(grid->GetBubbleAt(7)->CurrentResistance(), 12);
}

struct Change {
    const char* what;
    std::function<void(FieldHashTest&)> apply;
};

class FieldChange : public FieldHashTest, public ::testing::WithParamInterface<Change> {};

TEST_P(FieldChange, GivesAnotherValue) {
    // Each case gets its own newly built field and is compared only with that field's value, not
    // with the other changes.
    const std::uint64_t before = Hash();
    GetParam().apply(*this);
    EXPECT_NE(Hash(), before);
}

INSTANTIATE_TEST_SUITE_P(
    Cells, FieldChange,
    ::testing::Values(
        Change{"Number", [](FieldHashTest& t) { t.Cell(7)->SetCurrentResistance(11); }},
        Change{"Colour",
               [](FieldHashTest& t) {
                   t.Clear(0);
                   // Number 3 and weight 1 match the red bubble it replaces, leaving colour as the
                   // difference.
                   t.Put(0, YELLOW, 3);
               }},
        Change{"BubbleFewer", [](FieldHashTest& t) { t.Clear(1); }},
        Change{"BubbleMore", [](FieldHashTest& t) { t.Put(3, RED, 1); }},
        Change{"MultiplierInPlaceOfABubble",
               [](FieldHashTest& t) {
                   t.Clear(7);
                   // Same cell, colour and number as before, so the kind of bubble alone must
                   // alter the value.
                   t.PutMultiplier(7, GREEN, 12);
               }},
        Change{"PlaceAThousandthOff",
               [](FieldHashTest& t) {
                   engine::Transform& c = t.Cell(0)->GetTransform();
                   c.SetLocalPosition(c.LocalPosition() + engine::Vec3{0.001f, 0.0f, 0.0f});
               }},
        Change{"FieldSlidDown", [](FieldHashTest& t) { t.SlideField(-0.25f); }}),
    [](const ::testing::TestParamInfo<Change>& info) { return std::string(info.param.what); });

}  // namespace
}  // namespace hexfall::testing
