#pragma once
// tavlo-file: works on one native document without loading the model. It strips previews,
// canvas titles, layer names and creator or modifier metadata, records the save options,
// changes the compression, turns a flat document into a package and back, and prints the
// document's index terms or counts and metadata as XML property lists. The Quick Look
// thumbnail it adds is drawn by the desktop thumbnailer (vantatavlo-thumbnailer, installed
// beside it). The result replaces the document atomically (written beside it, then renamed or
// exchanged over it), so a failed run leaves the old document complete.

#include <Vanta/Plist.h>

#include <QtCore/QString>

#include <cstdio>

/// What the command line asked for. The three modes are -1 when not given.
struct TavloFileOptions
{
    int quickLookMode = -1;   ///< 1 make the Quick Look thumbnail, 2 remove the previews
    int packageMode = -1;     ///< 1 package, 2 flat
    int compression = -1;     ///< 0 none, 1 gzip, 2 bzip2 (the reader's coding)
    bool store = false;
    bool stripCanvasNames = false;
    bool stripLayerNames = false;
    bool stripCreator = false;
    bool stripModifier = false;
    bool indexTerms = false;
    bool documentMetadata = false;

    /// Whether anything is to change in the document ("--store" alone changes nothing).
    bool wantsEdits() const
    {
        return stripCanvasNames || stripLayerNames || stripCreator || stripModifier || quickLookMode != -1
               || packageMode != -1 || compression != -1;
    }
};

/// Where a run writes its outputs and messages (tests pass memory streams).
struct TavloFileStreams
{
    FILE *out = stdout;
    FILE *err = stderr;
};

/// The program: parses `argv` (getopt_long, short options "pfc:o:s"), does the work and
/// answers the exit status (0 or 1). Messages go to `streams.err`, outputs to `streams.out`;
/// getopt_long's own complaints go to the process's standard error.
int tavloFileMain(int argc, char **argv, const TavloFileStreams &streams = {});

/// Prints "program: message" (when there is a message) and the usage text; answers 1.
int tavloFileUsage(const char *program, const char *message, FILE *err);

/// The index terms: one array for each reported text that holds at least one word, holding
/// the report's key (when it has one) and then the words in text order. Empty with
/// `failure` set when no word splitter could be made.
PlistArray documentIndexTerms(const PlistDictionary &document, QString *failure);
/// The document's "UserInfo" entries, then "CanvasCount", "LayerCount" and "GraphicCount".
PlistDictionary documentMetadata(const PlistDictionary &document);

/// Write the two outputs as XML property lists to `out`; on failure print
/// "program: cannot write terms: ..." or "program: cannot write info: ..." to `err` and
/// answer false.
bool printIndexTerms(const PlistDictionary &document, const char *program, FILE *out, FILE *err);
bool printDocumentMetadata(const PlistDictionary &document, const char *program, FILE *out, FILE *err);

// The edits. Each answers `document` unchanged, or a changed copy and sets *changed.
/// Without "QuickLookThumbnail" and "QuickLookPreview".
PlistDictionary removeQuickLookPreviews(const PlistDictionary &document, bool *changed);
/// Strips every canvas of "Sheets" (or the document itself without it); master canvases
/// are left as they are.
PlistDictionary stripCanvasAndLayerNames(const PlistDictionary &document, const TavloFileOptions &options,
                                         bool *changed);
/// Without "SheetTitle" (stripCanvasNames) and without the "Name" of each of its layers
/// (stripLayerNames).
PlistDictionary stripCanvasNames(const PlistDictionary &canvas, const TavloFileOptions &options, bool *changed);
/// Without "Creator" and "CreationDate" (stripCreator), "Modifier" and "ModificationDate"
/// (stripModifier).
PlistDictionary stripCreatorAndModifier(const PlistDictionary &document, const TavloFileOptions &options,
                                        bool *changed);
/// With "saveQuickLookFiles" = "NO" for Quick Look mode 2 (and without it for mode 1, the
/// application's default) and "FileType" = "package" or "flat" for package mode 1 or 2.
PlistDictionary storeSaveOptions(const PlistDictionary &document, const TavloFileOptions &options, bool *changed);

#ifdef TAVLO_FILE_TESTING
/// Test hook: when `bytes` >= 0, the next writes of a document stop after that many bytes
/// and fail as a full disk would. -1 turns it off. Only in the tests' build of the library.
namespace TavloFileTesting {
void setWriteFailureAfter(qint64 bytes);
/// Test hook: while set, compressing a document fails as the compressor would.
void setCompressionFails(bool fails);
}
#endif
