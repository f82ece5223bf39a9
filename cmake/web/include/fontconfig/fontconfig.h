// The browser build's stand-in for fontconfig: a page has no system fonts to look through, so the game's
// content ships its faces (content/fonts/, packed by the build) and this lookup finds nothing.
#pragma once

typedef unsigned char FcChar8;
typedef int FcBool;
typedef struct FcPatternStandIn FcPattern;
typedef enum { FcResultMatch, FcResultNoMatch } FcResult;
typedef enum { FcMatchPattern } FcMatchKind;
#define FC_FAMILY "family"
#define FC_WEIGHT "weight"
#define FC_SLANT "slant"
#define FC_FILE "file"
#define FC_WEIGHT_REGULAR 80
#define FC_WEIGHT_BOLD 200
#define FC_SLANT_ROMAN 0

inline FcBool FcInit() { return 0; }
inline FcPattern* FcPatternCreate() { return nullptr; }
inline FcBool FcPatternAddString(FcPattern*, const char*, const FcChar8*) { return 0; }
inline FcBool FcPatternAddInteger(FcPattern*, const char*, int) { return 0; }
inline FcBool FcConfigSubstitute(void*, FcPattern*, FcMatchKind) { return 0; }
inline void FcDefaultSubstitute(FcPattern*) {}
inline FcPattern* FcFontMatch(void*, FcPattern*, FcResult* result) { *result = FcResultNoMatch; return nullptr; }
inline FcResult FcPatternGetString(const FcPattern*, const char*, int, FcChar8**) { return FcResultNoMatch; }
inline void FcPatternDestroy(FcPattern*) {}
