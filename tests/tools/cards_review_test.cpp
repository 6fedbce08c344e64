// cards due, cards history and the review log an Anki package brings: the package's reviews replayed
// through the schedule give the days Anki's FSRS would have the cards due.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <string>

#include "cards_fixture.h"

namespace {

// Gives each test a review log under its own host folder. The clock is cleared in TearDown even
// though only some tests set it, so a fixed time can't carry over into a later test.
class CardsReview : public CardsToolRun {
protected:
    void SetUp() override {
        CardsToolRun::SetUp();
        setenv("XDG_STATE_HOME", Host("state").c_str(), 1);
    }
    void TearDown() override {
        unsetenv("XDG_STATE_HOME");
        unsetenv("DRILLO_TEST_TIME");
        CardsToolRun::TearDown();
    }
};

TEST_F(CardsReview, PackageReviewLogBecomesTheListsHistory) {
    const std::string apkg = Path("revlog.apkg");
    ASSERT_EQ(
        std::system(
            ("/usr/bin/python3 " + std::string(TEST_SOURCE_DIR) + "/tools/anki_revlog_fixture.py " + apkg).c_str()),
        0);
    const std::string crd = Path("spanish.crd");
    // With --reverse, casa/house and house/casa are separate cards with their own histories. The
    // five reviews are three of uno and one of each of these.
    ASSERT_EQ(Run({"import", apkg, "-o", crd, "--reverse"}), cards::kExitOk) << err_;
    EXPECT_NE(out_.find("5 reviews carried into the review log"), std::string::npos) << out_;
    // Importing again adds nothing twice.
    ASSERT_EQ(Run({"import", apkg, "-o", crd, "--reverse"}), cards::kExitOk) << err_;
    EXPECT_NE(out_.find("0 reviews carried"), std::string::npos) << out_;

    setenv("DRILLO_TEST_TIME", "2026-01-10T12:00", 1);
    // At noon on 2026-01-10 casa (01-09) and house (01-01) are past their dates, so two are due.
    // tres has no review and counts as new, and uno supplies the next date. Rows keep the list's
    // order, not date order.
    ASSERT_EQ(Run({"due", crd}), cards::kExitOk) << err_;
    EXPECT_EQ(out_,
              "due 2, new 1, next 2026-01-18\n"
              "2026-01-18\tuno\tone\n"
              "2026-01-09\tcasa\thouse\n"
              "2026-01-01\thouse\tcasa\n"
              "new\ttres\tthree\n");

    // History runs by time across all cards, so uno's later reviews follow those of casa and
    // house. tres, never reviewed, has no row.
    ASSERT_EQ(Run({"history", crd}), cards::kExitOk) << err_;
    EXPECT_EQ(out_,
              "time,front,back,grade,seconds\n"
              "2026-01-01T10:00:00Z,uno,one,good,4\n"
              "2026-01-01T10:00:00Z,casa,house,easy,1\n"
              "2026-01-01T10:00:00Z,house,casa,again,9\n"
              "2026-01-01T10:10:00Z,uno,one,good,3\n"
              "2026-01-04T09:00:00Z,uno,one,good,2\n");
}

TEST_F(CardsReview, ListWithoutHistoryIsAllNewAndNothingIsWritten) {
    const std::string crd = Path("new.crd");
    ASSERT_EQ(Run({"import", "-", "-o", crd}, "front,back\nuno,one\ndos,two\n"), cards::kExitOk) << err_;
    ASSERT_EQ(Run({"due", crd}), cards::kExitOk) << err_;
    // With no card scheduled there is no next date, and a dash stands in its place.
    EXPECT_EQ(out_, "due 0, new 2, next -\nnew\tuno\tone\nnew\tdos\ttwo\n");
    ASSERT_EQ(Run({"history", crd}), cards::kExitOk) << err_;
    EXPECT_EQ(out_, "time,front,back,grade,seconds\n");
    // Passes if the log folder is absent or if it exists but is empty.
    EXPECT_FALSE(HostExists("state/drillo") && !std::filesystem::is_empty(Host("state/drillo")));
    EXPECT_EQ(Run({"due"}), cards::kExitUsage);
}

}  // namespace
