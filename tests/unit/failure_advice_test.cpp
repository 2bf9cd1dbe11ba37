// The second line of a run without a screen: which step a place code names,
// so that a response file's failure is told as such and a copy's is not
// taken for one.
#include "editor/commands/failure_advice.h"

#include <gtest/gtest.h>

#include <string>

#include "editor/store/io_places.h"
#include "platform/result_codes.h"

namespace {

using namespace tarv;

TEST(FailureAdviceTest, EachPlaceGetsTheAdviceOfItsOwnStep) {
    struct Case {
        uint16_t Place;
        const char* Starts;  // nullptr: no advice for that step
    } cases[] = {
        {editor::ResponseEndPlace, "tarv: reading the response file LIST.RSP failed"},
        {editor::ResponseLinePlace, "tarv: reading the response file LIST.RSP failed"},
        {editor::ResponseClosePlace, "tarv: reading the response file LIST.RSP failed"},
        {editor::ReadAreaPlace, "tarv: reading "},
        {editor::CountPlace, "tarv: reading "},
        {editor::WriteAreaPlace, "tarv: writing "},
        {editor::CopyReadPlace, nullptr},
        {editor::CopyWritePlace, nullptr},
        {editor::CopyCloseSourcePlace, nullptr},
        {editor::ReadScratchPlace, nullptr},
    };
    for (const Case& c : cases) {
        const std::string advice =
            editor::RuntimeErrorAdvice(platform::DiskReadError, c.Place, "LIST.RSP");
        if (c.Starts == nullptr)
            EXPECT_EQ(advice, "") << std::hex << c.Place;
        else
            EXPECT_EQ(advice.rfind(c.Starts, 0), 0u) << std::hex << c.Place << ": " << advice;
    }
}

}  // namespace
