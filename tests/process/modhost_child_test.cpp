// modhost in a child: the records a child sends come back whole or not at
// all, and each way a child can end is told in the one wording. The children
// are this program again (runModhostChild runs this program), which main
// turns into the child named by --child.
#include "process/modhost_child.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>

#include "process/channel.h"
#include "process/job_child.h"

namespace {

using namespace modhost::process;

const std::string kToken = "0123456789abcdef0123456789abcdef";

// A text with every separator the channel has, and the token itself.
const std::string kAwkward = "A\n=\tB\\n\\\x01\x7f" + kToken + " V 3\n\xc3\xa9";

// --- the records, as bytes ---------------------------------------------------

TEST(ChildRecords, EachKindComesBackAsItWas) {
  const std::string bytes = encodeRecord(kToken, StageRecord{"activation", kAwkward}) +
                            encodeRecord(kToken, ActivityRecord{kAwkward, 12}) +
                            encodeRecord(kToken, VerdictRecord{"failed", kAwkward, "2 of 3", 1, 2,
                                                               3, 18446744073709551615u}) +
                            encodeRecord(kToken, ExitRecord{3});
  ChildReport report = readReport(bytes, kToken);
  ASSERT_TRUE(report.stage && report.activity && report.verdict && report.exit);
  EXPECT_EQ(report.stage->stage, "activation");
  EXPECT_EQ(report.stage->subject, kAwkward);
  EXPECT_EQ(report.activity->text, kAwkward);
  EXPECT_EQ(report.activity->place, 12u);  // of that activation in the seed's order
  EXPECT_EQ(report.verdict->status, "failed");
  EXPECT_EQ(report.verdict->message, kAwkward);
  EXPECT_EQ(report.verdict->sweeps, "2 of 3");
  EXPECT_EQ(report.verdict->activations, 1u);
  EXPECT_EQ(report.verdict->positions, 18446744073709551615u);
  EXPECT_EQ(report.exit->code, 3);
  EXPECT_EQ(report.damagedRecords, 0u);
  EXPECT_EQ(report.foreignBytes, 0u);
}

// The last stage and activity stand (the child moves on), the first verdict
// (a module cannot overwrite the check's).
TEST(ChildRecords, TheLastStageAndTheFirstVerdictStand) {
  const std::string bytes = encodeRecord(kToken, StageRecord{"loading", "m.so"}) +
                            encodeRecord(kToken, VerdictRecord{"failed", "a", "", 0, 0, 0, 0}) +
                            encodeRecord(kToken, StageRecord{"shut-down", "m.so"}) +
                            encodeRecord(kToken, VerdictRecord{"passed", "", "", 0, 0, 0, 0});
  ChildReport report = readReport(bytes, kToken);
  EXPECT_EQ(report.stage->stage, "shut-down");
  EXPECT_EQ(report.verdict->status, "failed");
}

// Bytes of another token or of none are foreign and counted; a record cut
// short is foreign too, never half taken.
TEST(ChildRecords, ForeignAndTruncatedBytesGiveNoRecord) {
  const std::string forged = "\nE 1\n0" + encodeRecord("f00d", ExitRecord{0}) + "junk\n";
  const std::string whole = encodeRecord(kToken, ExitRecord{0});
  ChildReport mixed = readReport(forged + whole + forged, kToken);
  ASSERT_TRUE(mixed.exit.has_value());
  EXPECT_EQ(mixed.exit->code, 0);
  EXPECT_EQ(mixed.foreignBytes, 2 * forged.size());
  EXPECT_FALSE(readReport(forged, kToken).exit.has_value());
  const std::string verdict = encodeRecord(kToken, VerdictRecord{"passed", "fine", "", 1, 0, 0, 0});
  for (std::size_t cut : {kToken.size(), kToken.size() + 3, verdict.size() - 1}) {
    ChildReport report = readReport(verdict.substr(0, cut), kToken);
    EXPECT_FALSE(report.verdict.has_value()) << cut;
    EXPECT_EQ(report.foreignBytes, cut) << cut;
  }
}

// Read as it arrives, in pieces cut anywhere (inside the token, the header,
// the payload), the channel gives what it gives read whole: the same
// records, the same foreign bytes, the output in its order and handed on at
// once; and output, once whole, does not count towards the limit.
TEST(ChildRecords, AChannelReadInPiecesIsReadAsAWhole) {
  const std::string foreign = "junk " + kToken.substr(0, 7);
  const std::string bytes =
      encodeRecord(kToken, StageRecord{"activation", kAwkward}) + foreign +
      encodeRecord(kToken, OutputRecord{OutputRecord::Stream::kOutput, kAwkward}) +
      encodeRecord(kToken, OutputRecord{OutputRecord::Stream::kError, "prompt> "}) +
      encodeRecord(kToken, OutputRecord{OutputRecord::Stream::kOutput, std::string(70000, 'o')}) +
      foreign + encodeRecord(kToken, ExitRecord{1});
  const ChildReport whole = readReport(bytes, kToken);
  EXPECT_EQ(whole.printed, std::string(65536, 'o'));  // taken by no one: its last 64 KiB
  for (std::size_t piece : {std::size_t(1), std::size_t(5), std::size_t(4096)}) {
    SCOPED_TRACE(piece);
    std::string taken;
    ReportReader reader(kToken, 1u << 20, [&taken](const OutputRecord& output) {
      taken += output.stream == OutputRecord::Stream::kError ? "[e]" : "[o]";
      taken += output.text;
    });
    std::string channel;
    bool withinLimit = true;
    for (std::size_t at = 0; at < bytes.size(); at += piece) {
      channel += bytes.substr(at, piece);
      withinLimit = reader.take(channel, false) && withinLimit;
    }
    withinLimit = reader.take(channel, true) && withinLimit;
    EXPECT_TRUE(withinLimit);
    EXPECT_TRUE(channel.empty());
    const ChildReport& report = reader.report();
    ASSERT_TRUE(report.stage && report.exit);
    EXPECT_EQ(report.stage->subject, kAwkward);
    EXPECT_EQ(report.exit->code, 1);
    EXPECT_EQ(report.foreignBytes, whole.foreignBytes);
    EXPECT_EQ(report.foreignBytes, 2 * foreign.size());
    EXPECT_EQ(report.damagedRecords, 0u);
    EXPECT_EQ(taken, "[o]" + kAwkward + "[e]prompt> [o]" + std::string(70000, 'o'));
  }
  // A start of a record that never ends is foreign once the channel closes,
  // and foreign bytes past the limit are a flood.
  ReportReader reader(kToken, 64, nullptr);
  std::string cut = encodeRecord(kToken, ExitRecord{0}).substr(0, kToken.size() + 4);
  EXPECT_TRUE(reader.take(cut, false));
  EXPECT_EQ(reader.report().foreignBytes, 0u);
  EXPECT_TRUE(reader.take(cut, true));
  EXPECT_EQ(reader.report().foreignBytes, kToken.size() + 4);
  EXPECT_FALSE(reader.report().exit.has_value());
  std::string flood(65, 'x');
  EXPECT_FALSE(ReportReader(kToken, 64, nullptr).take(flood, false));
}

// A whole record whose fields do not parse is damaged: counted, not taken,
// and it leaves what came before it standing.
TEST(ChildRecords, ADamagedRecordIsCountedAndNotTaken) {
  struct Damage {
    const char* what;
    char kind;
    std::vector<std::string> fields;
  };
  const std::vector<Damage> damages = {
      {"an exit code with letters", 'E', {"3x"}},
      {"an exit code past 255", 'E', {"300"}},
      {"a negative exit code", 'E', {"-1"}},
      {"an exit record of two fields", 'E', {"3", "4"}},
      {"a stage without its subject", 'S', {"loading"}},
      {"a verdict with a count that is no number", 'V', {"passed", "", "", "1", "x", "0", "0"}},
      {"a verdict with a count past 64 bits",
       'V',
       {"passed", "", "", "1", "18446744073709551616", "0", "0"}},
      {"a verdict of six fields", 'V', {"passed", "", "", "1", "0", "0"}},
      {"a kind no child sends", 'Z', {"1"}},
  };
  for (const Damage& damage : damages) {
    SCOPED_TRACE(damage.what);
    const std::string bytes = encodeRecord(kToken, ExitRecord{2}) +
                              encodeRecord(kToken, StageRecord{"start-up", "m.so"}) +
                              frameRecord(kToken, damage.kind, damage.fields);
    ChildReport report = readReport(bytes, kToken);
    EXPECT_EQ(report.damagedRecords, 1u);
    EXPECT_EQ(report.foreignBytes, 0u);
    ASSERT_TRUE(report.exit && report.stage);
    EXPECT_EQ(report.exit->code, 2);
    EXPECT_EQ(report.stage->stage, "start-up");
    EXPECT_FALSE(report.verdict.has_value());
  }
}

// --- real children -----------------------------------------------------------

// What this program does when it is the child: each way of ending.
int beChild(const std::string& way) {
  JobChild::takeFromEnvironment();
  if (!isJobChild()) return 100;
  tellParent(StageRecord{"activation", "Test_" + way});
  if (way == "report") {
    JobChild::current()->sendFramed("bytes the module wrote\n");
    tellParent(ActivityRecord{kAwkward});
    tellParent(VerdictRecord{"passed", "fine", "", 1, 0, 0, 0});
    std::strcpy(static_cast<char*>(JobChild::current()->note()), "noted");
    std::printf("said on standard output\n");
    std::fflush(stdout);
    tellParent(ExitRecord{0});
    return 0;
  }
  if (way == "exit") return 3;  // without its exit record
  if (way == "crash") std::abort();
  if (way == "hang")
    for (;;) pause();
  if (way == "stop") raise(SIGSTOP);
  if (way == "flood")
    for (const std::string text(64 << 10, 'x');;) tellParent(ActivityRecord{text});
  return 101;
}

ChildEnd runChild(const std::string& way) {
  ChildRequest request;
  request.args = {"--child", way};
  request.timeoutSeconds = 1;
  request.channelLimit = 1u << 20;
  request.noteBytes = 64;
  request.captureOutput = true;
  return runModhostChild(request);
}

TEST(ModhostChild, AChildThatFinishesIsHeardInFull) {
  ChildEnd end = runChild("report");
  ASSERT_EQ(end.job.how, JobEnd::How::kExited) << describeChildEnd(end);
  EXPECT_EQ(end.job.code, 0);
  ASSERT_TRUE(end.report.exit && end.report.verdict && end.report.activity);
  EXPECT_EQ(end.report.exit->code, 0);
  EXPECT_EQ(end.report.activity->text, kAwkward);
  EXPECT_EQ(end.report.verdict->message, "fine");
  EXPECT_EQ(end.report.foreignBytes, std::strlen("bytes the module wrote\n"));
  EXPECT_EQ(end.job.note.substr(0, 6), std::string("noted\0", 6));
  EXPECT_EQ(end.job.output, "said on standard output\n");
}

#if defined(__SANITIZE_ADDRESS__)
constexpr bool kSanitized = true;
#else
constexpr bool kSanitized = false;
#endif

// Each way a child can end, as the parent words it; the stage it last
// entered is known in every case.
TEST(ModhostChild, EachWayOfEndingHasItsWords) {
  struct Way {
    const char* way;
    JobEnd::How how;
    std::string words;
  };
  const std::vector<Way> ways = {
      {"exit", JobEnd::How::kExited, "exited with code 3 before it reported"},
      {"crash", JobEnd::How::kSignalled,
       kSanitized ? "was killed by signal 6" : "was killed by signal 6 (Aborted)"},
      {"hang", JobEnd::How::kTimedOut,
       "was still running after its time limit of 1 s and was ended (--timeout)"},
      {"stop", JobEnd::How::kStopped,
       "stopped itself (signal " + std::to_string(SIGSTOP) + ", " + strsignal(SIGSTOP) +
           ") and was ended"},
      {"flood", JobEnd::How::kChannelFull,
       "wrote more than 1 MiB to modhost's report channel (a module writing to a descriptor it "
       "does not own?) and was ended"},
  };
  std::vector<std::thread> threads;
  std::vector<ChildEnd> ends(ways.size());
  for (std::size_t i = 0; i < ways.size(); ++i)
    threads.emplace_back([&, i] { ends[i] = runChild(ways[i].way); });
  for (std::thread& thread : threads) thread.join();
  for (std::size_t i = 0; i < ways.size(); ++i) {
    SCOPED_TRACE(ways[i].way);
    const ChildEnd& end = ends[i];
    EXPECT_EQ(end.job.how, ways[i].how);
    const std::string words = describeChildEnd(end);
    EXPECT_EQ(words.substr(0, ways[i].words.size()), ways[i].words);
    EXPECT_FALSE(end.report.exit.has_value());
    ASSERT_TRUE(end.report.stage.has_value());
    EXPECT_EQ(end.report.stage->subject, std::string("Test_") + ways[i].way);
  }
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 3 && std::string(argv[1]) == "--child") return beChild(argv[2]);
  testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
