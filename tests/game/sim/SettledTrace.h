#pragma once
#include <map>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

namespace Kestrune::TestSupport {

// One match of a simulator trace, as it stands once every break in it has been resumed.
struct SettledMatch {
    // The trace lines of the start line on (resume lines and what they undo left out).
    std::vector<std::string> Lines;
    // The match's own lines as written, resume lines and all.
    std::string Raw;
    int Resumes = 0;
    // Bombs of stored stock armed by seat One on turns a break cut off.
    int ArmsCutOff = 0;
    std::string Winner;
};

// Splits a trace into its matches, by match index. A resume goes on from the snapshot taken when
// the last turn was given, so the lines written since that turn (the turn the break cut off,
// played again after the resume) are dropped with the resume line: what is left is the match as
// an unbroken run would have written it, if the resume lost nothing.
inline std::map<int, SettledMatch> SettleTrace(const std::string& trace) {
    std::map<int, SettledMatch> out;
    std::istringstream in(trace);
    SettledMatch* match = nullptr;
    size_t turnAt = 0;  // index in Lines of the last turn line
    std::string type;
    for (std::string line; std::getline(in, line);) {
        const auto e = nlohmann::json::parse(line);
        const std::string kind = e["e"];
        if (kind == "start") {
            match = &out[e["match"].get<int>()];
            type = e["type"];
        }
        if (!match) continue;
        match->Raw += line;
        match->Raw += '\n';
        if (kind == "resume") {
            ++match->Resumes;
            for (size_t i = turnAt; i < match->Lines.size(); ++i) {
                const auto cut = nlohmann::json::parse(match->Lines[i]);
                if (type == "WithBot" && cut["e"] == "arm" && cut["seat"] == "One") ++match->ArmsCutOff;
            }
            match->Lines.resize(turnAt);
            continue;
        }
        if (kind == "turn") turnAt = match->Lines.size();
        if (kind == "end") match->Winner = e["winner"];
        match->Lines.push_back(line);
    }
    return out;
}

}  // namespace Kestrune::TestSupport
