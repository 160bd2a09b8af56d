// The fixed addresses that the links panel opens; two labels share one.
#pragma once

namespace tarnwell {

inline constexpr char AuthorLinkAddress[] = "https://tarnwell.example.org/amos-pellinger";
inline constexpr char SharedTitleLinkAddress[] =
    "https://tarnwell.example.org/readers/heron-harrow";
inline constexpr char QuillReaderLinkAddress[] =
    "https://tarnwell.example.org/readers/quill-banbury";
inline constexpr char NovelsLinkAddress[] = "https://tarnwell.example.org/novels";
inline constexpr char SoftwareLinkAddress[] = "https://tarnwell.example.org/software";
inline constexpr char EmailLinkAddress[] = "mailto:reader@tarnwell.example.org";

}  // namespace tarnwell
