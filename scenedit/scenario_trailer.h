#pragma once
// The scenario editor's trailer behind the body of a scenario file: the
// author line, the date line and the description lines, each ended by a line
// feed; nothing follows the last description line.
#include "gamedata/heap_string.h"
#include "gamedata/linked_list.h"
#include "platform/core/text_reader.h"
#include "platform/core/text_writer.h"

class CScenario;

struct ScenarioTrailer {
    CHeapString author;
    CHeapString date;
    CLinkedList<CHeapString> description;  // empty: no description

    void Clear();
};

// Reads the trailer from where the body ended: the rest of the body's last
// line is skipped, then author, date and every further line (empty ones in
// the middle and a last one without a line feed included). A file without a
// trailer gives empty texts.
void ReadScenarioTrailer(platform::TextReader& in, ScenarioTrailer& trailer);
void WriteScenarioTrailer(platform::TextWriter& out, const ScenarioTrailer& trailer);

// A whole scenario document: the body through the scenario object, then the
// trailer, which is cleared and read whether the body could be read or not.
// The result is the body's.
bool ReadScenarioDocument(CScenario& scenario, platform::TextReader& in, ScenarioTrailer& trailer);
bool WriteScenarioDocument(const CScenario& scenario, platform::TextWriter& out, const ScenarioTrailer& trailer);
