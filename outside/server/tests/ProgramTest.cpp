// The program's command line: help, and the errors that stop it before it serves.

#include "testing/ChildProcess.h"
#include "testing/TempDir.h"
#include "testing/httpserver/TestHttpServer.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace
{

// Runs the server program as a child process with a table of command lines and compares the exit
// code and a piece of the output. The test owns the temporary folder; RunServer names a file in it
// for the child's output and reads that file back once the child has ended.
struct ProgramRun
{
    int code = -1;
    std::string output;
};

ProgramRun RunServer(const testing_support::TempDir& dir, const std::vector<std::string>& args)
{
    testing_support::ChildProcess child;
    ProgramRun run;
    const std::string out = dir / "out.txt";
    // On a failed start or wait the output stays empty, and since the cases look for non-empty
    // text, the test fails instead of passing on a missing run.
    if (!child.Start(OUTSIDE_SERVER_PROGRAM, args, dir.Path(), out) || !child.Wait(30000, run.code))
        return run;
    std::ifstream in(out);
    std::stringstream s;
    s << in.rdbuf();
    run.output = s.str();
    return run;
}

TEST(OutsideServerProgram, HelpAndErrorsBeforeServing)
{
    testing_support::TempDir dir;
    dir.MakeFolder("data");
    // Holds a port for the whole table, so the case that names busy.Port() meets an address in
    // use.
    testing_support::TestHttpServer busy;
    struct Case
    {
        std::vector<std::string> args;
        int code;
        std::string says;
    };
    const Case cases[] = {
        {{"--help"}, 0, "Usage:"},
        {{}, 2, "Usage:"},
        {{"--data", dir / "missing"}, 2, "data folder \"" + dir / "missing" + "\" does not exist"},
        {{"--data", dir / "data", "--port", std::to_string(busy.Port())}, 2, "Address already in use"},
        {{"--data", dir / "data", "--port", "70000"}, 2, "--port must be a number"},
        {{"--data", dir / "data", "--cert", dir / "c.pem"}, 2, "--cert and --key go together"},
        {{"--data", dir / "data", "--bogus", "1"}, 2, "unknown option --bogus"},
        {{"--data"}, 2, "option --data needs a value"},
        {{"--make-content", dir / "nothing", "--data", dir / "data", "--list", "a_b_c"}, 2, "does not exist"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.args.empty() ? std::string("(none)") : c.args[0] + " ... " + c.args.back());
        const ProgramRun run = RunServer(dir, c.args);
        EXPECT_EQ(run.code, c.code) << run.output;
        EXPECT_NE(run.output.find(c.says), std::string::npos) << run.output;
    }
}

} // namespace
