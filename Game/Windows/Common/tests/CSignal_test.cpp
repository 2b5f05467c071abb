// Queued connects and disconnects, tag lookup, nested emits and a signal destroyed by its callback.

#include "Game/Windows/Common/CCountdown.h"
#include "Game/Windows/Common/CSignal.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

using namespace game;

namespace
{

// The tags are the addresses of these two constants, not their contents. Both hold 0, so T and U
// can differ only as pointers.
const int kA = 0, kB = 0;
const void* const T = &kA;
const void* const U = &kB;

// Each row scripts one signal and compares the order of calls, written as letters, with the
// expected log. Connect and Disconnect only queue a change, and a later outermost Emit applies the
// queue before it calls the slots, so the position of each Emit in a script decides the outcome.
TEST(CSignalTest, QueuedChangesTable)
{
    // The scripts capture nothing, which lets them convert to the plain function pointer in run;
    // they reach the signal and log through parameters.
    struct Case
    {
        const char* name;
        // Sets up the signal and runs its emits; the log records which callables ran.
        void (*run)(CSignal<>& signal, std::string& log);
        const char* expected;
    };
    const Case cases[] = {
        {"empty signal calls nothing", [](CSignal<>& s, std::string&) { s.Emit(); }, ""},
        {"connect then two emits runs twice",
         [](CSignal<>& s, std::string& log)
         {
             s.Connect([&log] { log += "a"; });
             s.Emit();
             s.Emit();
         },
         "aa"},
        {"connect chains",
         [](CSignal<>& s, std::string& log)
         {
             s.Connect([&log] { log += "a"; }).Connect([&log] { log += "b"; });
             s.Emit();
         },
         "ab"},
        {"connect inside a callback runs from the next emit",
         [](CSignal<>& s, std::string& log)
         {
             // The first emit logs "a" and queues "b". The null disconnect is queued after that
             // connect, yet it takes "a", the older anonymous slot. If "a" survived, the second
             // emit would log it again and queue another "b".
             s.Connect(
                 [&s, &log]
                 {
                     log += "a";
                     s.Connect([&log] { log += "b"; });
                 });
             s.Emit();
             log += "|";
             s.Disconnect(nullptr); // drops "a" before the second emit runs
             s.Emit();
         },
         "a|b"},
        {"later slot disconnected inside a callback still runs in that emit",
         [](CSignal<>& s, std::string& log)
         {
             // The disconnect made while "a" runs is only queued, so "t" is still called and the
             // first part reads "at". The second emit applies it first and logs "a" alone; the
             // repeated Disconnect(T) then finds no slot.
             s.Connect(
                 [&s, &log]
                 {
                     log += "a";
                     s.Disconnect(T);
                 });
             s.Connect(T, [&log] { log += "t"; });
             s.Emit();
             log += "|";
             s.Emit();
         },
         "at|a"},
        {"connect and disconnect of a new tag: never called",
         [](CSignal<>& s, std::string& log)
         {
             // Both changes wait in the queue and are applied in the order they were made, so the
             // slot is gone before the emit calls anything.
             s.Connect(T, [&log] { log += "t"; });
             s.Disconnect(T);
             s.Emit();
         },
         ""},
        {"two slots tagged alike: the older goes",
         [](CSignal<>& s, std::string& log)
         {
             s.Connect(T, [&log] { log += "1"; });
             s.Connect(T, [&log] { log += "2"; });
             s.Emit();
             s.Disconnect(T);
             log += "|";
             s.Emit();
         },
         "12|2"},
        {"disconnect of null removes the oldest anonymous slot",
         [](CSignal<>& s, std::string& log)
         {
             // The tagged slot is the oldest of the three, but null matches only slots connected
             // without a tag, so "a" goes and "tb" remains.
             s.Connect(T, [&log] { log += "t"; });
             s.Connect([&log] { log += "a"; });
             s.Connect([&log] { log += "b"; });
             s.Disconnect(nullptr);
             s.Emit();
         },
         "tb"},
        {"disconnect of an unknown tag does not wait for a later connect",
         [](CSignal<>& s, std::string& log)
         {
             // The emit in between uses up the unmatched disconnect. Were it kept pending, it
             // would remove the "u" slot connected afterwards.
             s.Disconnect(U);
             s.Emit();
             s.Connect(U, [&log] { log += "u"; });
             s.Emit();
         },
         "u"},
        {"empty callable is not queued",
         [](CSignal<>& s, std::string& log)
         {
             // Had the empty callable taken a slot, it would be the older one tagged T, the
             // disconnect would remove it, and the log would read "ta".
             s.Connect(T, CSignal<>::Callable());
             s.Connect(T, [&log] { log += "t"; });
             s.Disconnect(T);
             s.Connect([&log] { log += "a"; });
             s.Emit();
         },
         "a"},
        {"nested emit calls the slots present and defers the queue to the outer emit",
         [](CSignal<>& s, std::string& log)
         {
             s.Connect(
                 [&s, &log]
                 {
                     log += "(";
                     // The log has length 1 only in the very first call, which stops the recursion
                     // after one level. The inner emit logs "()" inside the outer pair without
                     // running "n"; the second outer emit applies the queue and logs "()n".
                     if (log.size() == 1)
                     {
                         s.Connect([&log] { log += "n"; });
                         s.Emit();
                     }
                     log += ")";
                 });
             s.Emit();
             log += "|";
             s.Emit();
         },
         "(())|()n"},
    };
    for (const Case& c : cases)
    {
        CSignal<> signal;
        std::string log;
        c.run(signal, log);
        EXPECT_EQ(log, c.expected) << c.name;
    }
}

TEST(CSignalTest, ArgumentsReachEverySlot)
{
    CSignal<int, const char*> signal;
    std::string log;
    signal.Connect([&log](int code, const char* text) { log += std::to_string(code) + text; });
    signal.Connect([&log](int code, const char*) { log += std::to_string(-code); });
    signal.Emit(7, "x");
    EXPECT_EQ(log, "7x-7");
}

// Run under AddressSanitizer by the dev preset: the walk must not touch the freed signal.
TEST(CSignalTest, CallbackThatDestroysTheOwnerEndsTheWalk)
{
    // The signal is a member, so resetting the owner destroys it while its own Emit is still on
    // the stack.
    struct Owner
    {
        CSignal<> closed;
    };
    auto owner = std::make_unique<Owner>();
    int later = 0;
    // This slot is connected first, so the walk still has the counting slot ahead of it when the
    // signal goes; later staying 0 shows that the walk stopped there.
    owner->closed.Connect([&owner] { owner.reset(); });
    owner->closed.Connect([&later] { ++later; });
    owner->closed.Emit();
    EXPECT_EQ(owner, nullptr);
    EXPECT_EQ(later, 0);
}

// A countdown fires once per Reset, in the update that reaches zero, and time beyond the end is
// dropped.
TEST(CCountdownTest, ElapsesOnceAndExactly)
{
    CCountdown countdown;
    int fired = 0;
    countdown.elapsed.Connect([&fired] { ++fired; });

    countdown.Update(16); // idle: nothing
    EXPECT_EQ(fired, 0);

    // A zero duration does not fire inside Reset; it takes an update, and one of 0 ms is enough.
    countdown.Reset(0);
    countdown.Update(0);
    EXPECT_EQ(fired, 1);
    EXPECT_FALSE(countdown.IsRunning());

    countdown.Reset(100);
    countdown.Update(60);
    EXPECT_EQ(countdown.Remaining(), 40);
    EXPECT_EQ(fired, 1);
    // 40 ms are left and 500 arrive: the remainder stops at 0 instead of going to -460, and one
    // signal is sent. Duration keeps the 100 given to Reset.
    countdown.Update(500);
    EXPECT_EQ(countdown.Remaining(), 0);
    EXPECT_EQ(fired, 2);
    countdown.Update(500);
    EXPECT_EQ(fired, 2);
    EXPECT_EQ(countdown.Duration(), 100);
}

} // namespace
