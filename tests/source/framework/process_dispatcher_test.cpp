/*
 * Drives the process dispatcher frame by frame and checks its events in order. Tests queue mails
 * with Send, RunFrames delivers them and returns what the probe processes noted, and refusals are
 * read from the log. The fixture registers the probes and starts the dispatcher, so a test that
 * adds rows has to start it again. Two short tests at the end cover the memory marks and the scene
 * value.
 */
#include "framework/memory_marks.h"
#include "tests/source/framework/stage.h"

using enum ProcessMailKind;
using test::Id;
using testing::ElementsAre;
using testing::IsEmpty;

namespace {

class ProbeProcess : public CProcess {
    /// Fails for a negative parameter.
    bool Attach() override {
        // A process reads its parameter from its own mailbox; with no mail there it attaches with
        // 0. Nothing else in the probe receives mail, which lets a test fill the box.
        const auto mail = GetMail().Receive();
        const std::int64_t param = mail ? mail->param.AsNumber() : 0;
        test::ProcessStage::Note(*this, "attach " + std::to_string(param));
        return param >= 0;
    }
    void Detach() override { test::ProcessStage::Note(*this, "detach"); }
    void Update() override { test::ProcessStage::Note(*this, "update"); }
    void Draw() override { test::ProcessStage::Note(*this, "draw"); }
};

class Dispatcher : public testing::Test, public test::ProcessStage {
protected:
    void SetUp() override {
        Register<ProbeProcess>({1, 2});
        Register<ProbeProcess>({3}, 0);
        ASSERT_TRUE(Start());
    }
};

}  // namespace

// Create and Param are sent together, and the parameter waits in the box until the attach reads it
// one frame later.
TEST_F(Dispatcher, AttachesInTheFrameAfterCreateWithTheParameter) {
    Send(1, Create);
    Send(1, Param, 42);
    Send(3, Create);
    Send(3, Param, -1);
    EXPECT_THAT(RunFrames(), IsEmpty());
    // The lower list comes first, and a failed attach skips one update only.
    EXPECT_THAT(RunFrames(), ElementsAre("3 attach -1", "1 attach 42", "1 update", "3 draw", "1 draw"));
    EXPECT_THAT(RunFrames(), ElementsAre("3 update", "1 update", "3 draw", "1 draw"));
}

TEST_F(Dispatcher, SwitchesUpdatesAndDrawsByMail) {
    // The rows build on one another, since one process goes through them in order. Resume does not
    // undo UpdateOff, but it does bring back the drawing that Suspend stopped.
    const struct {
        ProcessMailKind kind;
        Events expected;
    } cases[] = {{UpdateOff, {"1 draw"}},
                 {Resume, {"1 draw"}},
                 {Suspend, {}},
                 {UpdateOn, {"1 update"}},
                 {Resume, {"1 update", "1 draw"}},
                 {DrawOff, {"1 update"}},
                 {DrawOn, {"1 update", "1 draw"}}};
    m_dispatcher->CreateProcess(Id(1));
    for (const auto& c : cases) {
        Send(1, c.kind);
        // The first frame lets the mail take effect; the second is the one compared.
        RunFrames();
        EXPECT_EQ(RunFrames(), c.expected) << static_cast<int>(c.kind);
    }
}

// The Create sent behind the kill must be lost, so no attach follows the detach. The process still
// has one update and one draw before it goes.
TEST_F(Dispatcher, KillAndDestroyAllDropTheMailsBehindThem) {
    for (const ProcessMailKind kind : {Kill, DestroyAll}) {
        m_dispatcher->CreateProcess(Id(1));
        RunFrames();
        Send(1, kind);
        Send(1, Create);
        EXPECT_THAT(RunFrames(2), ElementsAre("1 update", "1 draw", "1 detach"));
    }
}

TEST_F(Dispatcher, LogsEveryMailAndProcessThatItRefuses) {
    m_dispatcher->CreateProcess(Id(1));
    RunFrames();
    // Sixteen mails fill the command box and the next one is refused at once. After delivery the
    // same sixteen fill the process's own box, because the probe does not read them, so one more
    // fails there.
    for (int i = 0; i < 16; ++i)
        EXPECT_TRUE(Send(1, Param));
    EXPECT_FALSE(Send(2, Create));
    EXPECT_TRUE(m_log.Contains("command box is full"));
    RunFrames();

    Send(1, Param);
    // These two are taken in and refused only on delivery, so the reason is found in the log after
    // the frame.
    Send(1, Create);
    Send(32, Create);
    RunFrames();
    for (const char* text : {"delivery box is full", "process 1: it is alive", "process 32: it is not in the registry"})
        EXPECT_TRUE(m_log.Contains(text)) << text;
    EXPECT_EQ(GetProcessName(Id(32)), "UnKnown Processid = 32");
}

// Seventeen processes are registered on list 7, and the last, 26, finds no room.
TEST_F(Dispatcher, AListHoldsSixteen) {
    for (int id = 10; id <= 26; ++id)
        Register<ProbeProcess>({id}, 7);
    ASSERT_TRUE(Start());
    for (int id = 10; id <= 26; ++id)
        EXPECT_EQ(m_dispatcher->CreateProcess(Id(id)), id < 26) << id;
}

TEST_F(Dispatcher, AFaultyRegistryFailsTheStart) {
    Register<ProbeProcess>({0});
    const framework::ProcessRow::Factory factory = m_rows[0].factory;
    // The three rows are wrong in one way each: a list number past 7, no factory, and an id that
    // the fixture has already registered. The borrowed factory keeps the other two valid in that
    // respect.
    for (const framework::ProcessRow& row :
         {framework::ProcessRow{Id(9), 8, "", factory}, {Id(9), 4, "", nullptr}, {Id(1), 4, "", factory}}) {
        m_rows.push_back(row);
        EXPECT_FALSE(Start());
        EXPECT_FALSE(IsAlive(0));
        // The bad row is taken out again so that the next one fails by itself and the last start
        // can succeed.
        m_rows.pop_back();
    }
    EXPECT_TRUE(Start() && IsAlive(0));
}

TEST(MemoryMarks, RefusesAPushBeyondThirtyTwo) {
    framework::MemoryMarkStack marks;
    marks.SetEnabled(true);
    // Counting up to and including 32 makes 33 pushes, and the last one must fail.
    for (int i = 0; i <= 32; ++i)
        EXPECT_EQ(marks.Push(), i < 32);
}

TEST(SceneValue, GivesAnObjectOnlyAsItsOwnType) {
    const framework::SceneValue value = framework::SceneValue::Of(std::string("text"));
    EXPECT_EQ(*value.As<const std::string>(), "text");
    EXPECT_EQ(value.As<bool>(), nullptr);
    // A number is not an object, so asking for it as an int gives null. A null pointer makes an
    // empty value.
    EXPECT_EQ(framework::SceneValue(7).As<int>(), nullptr);
    EXPECT_TRUE(value);
    EXPECT_FALSE(framework::SceneValue(std::shared_ptr<int>()));
}
