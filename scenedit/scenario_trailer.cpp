/*
 * Reads and writes a scenario document as two parts on one stream, the scenario body and then the
 * text trailer, whose reader continues where the body's stopped.
 */
#include "scenedit/scenario_trailer.h"

#include "gamedata/scenario.h"

void ScenarioTrailer::Clear() {
    author = "";
    date = "";
    description.Clear();
}

void ReadScenarioTrailer(platform::TextReader& in, ScenarioTrailer& trailer) {
    trailer.Clear();
    CHeapString rest;
    rest.ReadLine(in);
    trailer.author.ReadLine(in);
    trailer.date.ReadLine(in);
    // The line is tested again after reading: the read that finds nothing more fails, and
    // appending its text would add an empty last line.
    while (!in.fail()) {
        CHeapString line;
        line.ReadLine(in);
        if (!in.fail()) trailer.description.Append(line);
    }
}

void WriteScenarioTrailer(platform::TextWriter& out, const ScenarioTrailer& trailer) {
    out << trailer.author.view() << '\n' << trailer.date.view() << '\n';
    for (const CHeapString& line : trailer.description) out << line.view() << '\n';
}

bool ReadScenarioDocument(CScenario& scenario, platform::TextReader& in, ScenarioTrailer& trailer) {
    bool read = scenario.ReadScenario(in, true);
    ReadScenarioTrailer(in, trailer);
    return read;
}

bool WriteScenarioDocument(const CScenario& scenario, platform::TextWriter& out, const ScenarioTrailer& trailer) {
    // A failed body ends the writing at once, with no trailer after it.
    if (!scenario.WriteScenarioFile(out)) return false;
    WriteScenarioTrailer(out, trailer);
    return true;
}
