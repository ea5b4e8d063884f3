#pragma once
// The error domain of the document model, and its codes. Codes are grouped by area in
// blocks of 100; add new ones to the block of their area.

namespace TavloShapesErrors {
inline constexpr const char *Domain = "com.vantaworks.tavloshapes";
enum Code {
    Unknown = 1,

    // Automatic layout (Layout/)
    LayoutGraphInvalid = 100,     ///< the request breaks a rule of LayoutGraph::validate
    LayoutEngineUnknown = 101,    ///< not "dot", "neato", "circo", "fdp" or "twopi"
    LayoutHelperNotFound = 102,   ///< the layout program is missing or cannot be started
    LayoutHelperCrashed = 103,    ///< the layout program ended abnormally
    LayoutFailed = 104,           ///< the layout program refused the graph or failed
    LayoutTimedOut = 105,         ///< the layout ran longer than allowed and was ended
    LayoutCancelled = 106,        ///< the caller cancelled the layout
    LayoutAnswerMalformed = 107,  ///< the layout program's answer could not be read
    LayoutBusy = 108,             ///< a runner was asked to start while running

    // Actions (Actions/)
    FileReferenceInvalid = 200,   ///< not a local file location
    LinkCannotRun = 201,          ///< the action cannot run here (scripts, a missing target)
};
}
