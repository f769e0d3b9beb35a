/*
 * Exercises the container's three operations against small client classes. Bind records an
 * instance under the static class of its argument, Resolve looks a class up, and Inject walks the
 * members a client lists in DeclareDependencies and hands each one the instance recorded for its
 * class. A class counts as known from its first Bind or Inject, even with a null instance, while
 * an unknown one raises IOCContainerException.
 */
#include <gtest/gtest.h>

#include "Services.h"
#include "framework/ioc/IOCContainer.h"

namespace iocfixture {

void Bubble::DeclareDependencies(Vellum::IOC::SlotList<Bubble>& slots) {
    slots.Property(&Bubble::SetGameManager);
    slots.Property(&Bubble::SetSoundManager);
}
// Lists this class's own members alone; the inherited setters still run on Inject because the
// dependency declaration in the header names Bubble as the base.
void MultiplierBubble::DeclareDependencies(Vellum::IOC::SlotList<MultiplierBubble>& slots) {
    slots.Property(&MultiplierBubble::SetLauncher);
    slots.Property(&MultiplierBubble::SetSkinsPanel);
}
void FieldUser::DeclareDependencies(Vellum::IOC::SlotList<FieldUser>& slots) {
    // The setter is listed ahead of the field, so the test that sees the field filled first shows
    // that the kind of member decides, not the listing order.
    slots.Property(&FieldUser::SetGameManager);
    slots.Field(&FieldUser::launcherField);
}

namespace {

using Vellum::IOC::IOCContainer;
using Vellum::IOC::IOCContainerException;

class IOCContainerTest : public ::testing::Test {
protected:
    // A fresh container per test keeps bindings from leaking between tests, which matters because
    // a class cannot be bound again.
    IOCContainer container;
    GameManager gameManager;
    SoundManager soundManager;
    Launcher launcher;
    SkinsPanelUI skins;

    void BindAll() {
        container.Bind(&gameManager);
        container.Bind(&soundManager);
        container.Bind(&launcher);
        container.Bind(&skins);
    }
};

TEST_F(IOCContainerTest, FirstBindingWins) {
    GameManager other;
    container.Bind(&gameManager);
    container.Bind(&other);
    EXPECT_EQ(container.Resolve<GameManager>(), &gameManager);
}

TEST_F(IOCContainerTest, ResolveOfAnUnknownClassNamesIt) {
    try {
        container.Resolve<Launcher>();
        FAIL() << "no exception";
    } catch (const IOCContainerException& e) {
        EXPECT_STREQ(e.what(), "type not found Launcher");
    }
}

TEST_F(IOCContainerTest, InjectingAClassWithoutMembersMakesItKnownWithNoInstance) {
    Launcher target;
    container.Inject(&target);
    EXPECT_EQ(container.Resolve<Launcher>(), nullptr);
    container.Bind(&launcher);  // ignored: the class is already known
    EXPECT_EQ(container.Resolve<Launcher>(), nullptr);
}

TEST_F(IOCContainerTest, MemberBoundToNoneReceivesNone) {
    container.Bind<GameManager>(nullptr);
    container.Bind(&soundManager);
    Bubble b;
    // Starts from a non-null value, so the null seen afterwards proves the setter was called with
    // null rather than skipped.
    b.SetGameManager(&gameManager);
    container.Inject(&b);
    EXPECT_EQ(b.GameManager(), nullptr);
    EXPECT_EQ(b.SoundManager(), &soundManager);
}

TEST_F(IOCContainerTest, BaseClassMemberIsNotFilledFromASubclassBinding) {
    FancyGameManager fancy;
    container.Bind(&fancy);  // bound as FancyGameManager, not GameManager
    container.Bind(&soundManager);
    Bubble b;
    EXPECT_THROW(container.Inject(&b), IOCContainerException);
    EXPECT_EQ(b.GameManager(), nullptr);
}

TEST_F(IOCContainerTest, TheStaticClassOfTheCallDecidesWhichMembersAreFilled) {
    BindAll();
    // Both objects have the same dynamic type; just the template argument of Inject differs.
    MultiplierBubble viaBase, viaOwn;
    container.Inject<Bubble>(&viaBase);
    container.Inject<MultiplierBubble>(&viaOwn);
    EXPECT_EQ(viaBase.GameManager(), &gameManager);
    EXPECT_EQ(viaBase.SoundManager(), &soundManager);
    EXPECT_EQ(viaBase.Launcher(), nullptr);
    EXPECT_EQ(viaBase.SkinsPanel(), nullptr);
    EXPECT_EQ(viaOwn.GameManager(), &gameManager);
    EXPECT_EQ(viaOwn.Launcher(), &launcher);
    EXPECT_EQ(viaOwn.SkinsPanel(), &skins);
}

TEST_F(IOCContainerTest, FieldsAreFilledBeforePropertiesAndAFailureStopsAtItsMember) {
    container.Bind(&launcher);  // the field's class is bound, the property's is not
    FieldUser u;
    EXPECT_THROW(container.Inject(&u), IOCContainerException);
    EXPECT_EQ(u.launcherField, &launcher);
    EXPECT_EQ(u.GameManager(), nullptr);
}

TEST_F(IOCContainerTest, InjectingTwiceAssignsTheSameInstancesAgain) {
    BindAll();
    Bubble b;
    container.Inject(&b);
    // Clears the member so that the second Inject has something visible to restore.
    b.SetGameManager(nullptr);
    container.Inject(&b);
    EXPECT_EQ(b.GameManager(), &gameManager);
}

}  // namespace
}  // namespace iocfixture
