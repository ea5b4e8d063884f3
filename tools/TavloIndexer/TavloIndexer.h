#pragma once
// The metadata extractor: the searchable text, counts and metadata of a native document,
// as attributes for a desktop-search index.
//
// Attributes: kMDItemTextContent (the gathered text), the three counts below, the page
// count kMDItemNumberOfPages, kMDItemCreator ("VantaTavlo"), and every entry of the
// document's "UserInfo" under its own key. The computed attributes are set after the
// user-info entries, so a document cannot replace them.

#include <Vanta/Plist.h>

#include <QtCore/QString>

#include <cstdio>

class Error;

inline constexpr const char *kMDItemTextContent = "kMDItemTextContent";
inline constexpr const char *kMDItemNumberOfPages = "kMDItemNumberOfPages";
inline constexpr const char *kMDItemCreator = "kMDItemCreator";
inline constexpr const char *TavloIndexerCanvasCountAttribute = "com_vantaworks_VantaTavlo_CanvasCount";
inline constexpr const char *TavloIndexerLayerCountAttribute = "com_vantaworks_VantaTavlo_LayerCount";
inline constexpr const char *TavloIndexerGraphicCountAttribute = "com_vantaworks_VantaTavlo_GraphicCount";
inline constexpr const char *TavloIndexerCreatorName = "VantaTavlo";

/// Fills `attributes` from the document at `path`; answers true when they were set. A file
/// that cannot be read as a document sets nothing and answers false, with the reader's
/// error in `error` when given (the extractor itself reports nothing). `contentType` is
/// the file's type identifier when the host knows it.
bool importTavloMetadata(PlistDictionary *attributes, const QString &contentType, const QString &path,
                         Error *error = nullptr);

/// Sets the attributes of a document already read: the user-info entries as the walk meets
/// them, then the text content, the counts, the page count and the creator.
void addTavloDocumentAttributes(const PlistDictionary &document, PlistDictionary *attributes);

/// The command: "tavlo-indexer tavlofile" prints the attributes as an XML property list to
/// `out`. Answers 0, or 1 after one line on `err` when the arguments or the file are wrong.
int tavloIndexerMain(int argc, char **argv, FILE *out = stdout, FILE *err = stderr);
