/*
 * Builds scenario files as text, so that tests can state only the fields they care about.
 * ScenarioText starts with defaults that make a complete file, and Text writes the lines in the
 * order the header reader expects, with UnitLines supplying the body. Designated initialisers must
 * follow the order of the fields, so moving a field breaks the tests that use them.
 */
#pragma once
// Small scenario files written line by line for the browser's tests.
#include <string>
#include <vector>

namespace frontend::testing {

// One unit line of the body (tag 0).
inline std::string UnitLine(int i) { return "0 " + std::to_string(i % 9) + " 5 1001 " + std::to_string(i) + " 2 2 8 100 7 0 0 3 3 3"; }

inline std::vector<std::string> UnitLines(int n, int from = 0) {
    std::vector<std::string> lines;
    for (int i = 0; i < n; ++i) lines.push_back(UnitLine(from + i));
    return lines;
}

struct ScenarioText {
    std::vector<std::string> front;  // a saved battle's lines before the header
    int version = 7;
    std::string title = "Test";
    int turn = 0, side = 0, length = 120;
    int firstSide = 0;
    std::vector<std::string> body;    // before "-1"
    bool bodyEnd = true;              // "-1"
    std::vector<std::string> losses;  // before "0 -1"
    bool trailer = true;              // losses end, trailing value, author, date
    std::string author = "Demo Designer";
    std::string date = "22 Jun 41";
    std::vector<std::string> description;

    std::string Text() const {
        std::string t;
        auto line = [&](const std::string& l) { t += l + "\n"; };
        for (const std::string& l : front) line(l);
        line(std::to_string(version));
        line(title);
        line(std::to_string(turn) + " " + std::to_string(side) + " 0 " + std::to_string(length));
        line("0 0 0 0 15");
        line("0 2 4 4 80 70");
        line(std::to_string(firstSide));
        line("-20 -5 5 20 3");
        line("60 70 0 0");
        line("Prokhorovka.map");
        line("DEMO.ORG");
        // The version decides where the body begins: after 10 lines in version 1, after 12 from
        // version 2, and after 13 from version 10.
        if (version >= 2) {
            line(" 3 3 3 3 3 3 3 3 3");
            line(" 3 3 3 3 3 3 3 3 3");
        }
        if (version >= 10) line("0 2 3");
        for (const std::string& l : body) line(l);
        // Both early returns cut the file short on purpose: without "-1" the body runs to the end
        // of the text, and without the trailer nothing follows "-1".
        if (!bodyEnd) return t;
        line("-1");
        if (!trailer) return t;
        for (const std::string& l : losses) line(l);
        line("0 -1");
        line("1");
        line(author);
        line(date);
        for (const std::string& l : description) line(l);
        return t;
    }
};

}  // namespace frontend::testing
