// What the command line asks for.

#include "app/command_line.h"

#include <gtest/gtest.h>

namespace {

// The table pairs arguments with the request and addresses expected. A help or version option wins
// over addresses wherever it stands. An unknown option refuses the whole line. After --, every
// argument, dashed or not, is an address.
TEST(CommandLine, OptionsAndAddresses) {
    const struct {
        std::vector<std::string> arguments;
        CommandLineRequest request;
        std::vector<std::string> addresses;
    } cases[] = {
        {{}, CommandLineRequest::Browse, {}},
        {{"http://a", "www.b.fr", "page.html"},
         CommandLineRequest::Browse,
         {"http://a", "www.b.fr", "page.html"}},
        {{"--help"}, CommandLineRequest::Help, {}},
        {{"http://a", "-h"}, CommandLineRequest::Help, {}},
        {{"--version"}, CommandLineRequest::Version, {}},
        {{"-v"}, CommandLineRequest::Version, {}},
        {{"--new-window"}, CommandLineRequest::Refused, {}},
        {{"http://a", "-x"}, CommandLineRequest::Refused, {}},
        {{"--", "--help", "-x"}, CommandLineRequest::Browse, {"--help", "-x"}},
    };
    for (const auto& c : cases) {
        const CommandLine line = readCommandLine(c.arguments);
        EXPECT_EQ(line.request, c.request) << testing::PrintToString(c.arguments);
        EXPECT_EQ(line.addresses, c.addresses) << testing::PrintToString(c.arguments);
    }
}

// The version and unknown-option texts are compared whole, while the help text is checked only by
// its first words.
TEST(CommandLine, TextsAreFrench) {
    EXPECT_TRUE(readCommandLine({"--help"}).text.starts_with("Utilisation : orvelia"));
    EXPECT_EQ(readCommandLine({"--version"}).text, "Orvelia 4.2.2\n");
    EXPECT_EQ(readCommandLine({"--bogus"}).text,
              "orvelia : option inconnue « --bogus »\n"
              "Essayez « orvelia --help » pour en savoir plus.\n");
}

} // namespace
