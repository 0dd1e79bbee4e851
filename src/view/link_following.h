// What the page does under the mouse, and the open-or-launch decision for a
// URL: the pointer-move handler (the link's target in the status line, the
// link pointer), the right button (reveals targets off the local disk), the
// left button (FollowLink: fragments, mail links, image maps, media files,
// sounds, videos and pages, in that order), OpenUrlByType for Reload and the
// hot list, and the enabled state of the commands while busy is raised.
//
// Letter case: a local path is classified on a copy whose tail the media
// table lower-cased (so that "PIC.GIF" and "pic.gif" find the same
// program), and opened, played or launched as it was written, because POSIX
// names keep their case.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "doc/app_settings.h"
#include "platform/command_ids.h"
#include "platform/view_window.h"

class PageViewInterface;
class NavigationHost;
class ContentTypeProbe;
class Launcher;
class MessageBox;
class SoundPlayer;

// Everything link following reaches besides the view it works on. The
// references must outlive the calls.
struct LinkServices {
    AppSettings& settings;  // mediaTable, programDir
    NavigationHost& host;   // opening and closing pages, status line, wait cursor
    Launcher& launcher;     // outside programs
    SoundPlayer& sound;     // sound files
    MessageBox& messages;   // the messages of link following and of the map lookup
    // What a file holds, asked before the file goes to the desktop's opener.
    const ContentTypeProbe& contentTypes;
};

// The texts of link following.
inline constexpr std::string_view kLinkStatusPrefix = "Click here to go to: ";
// The desktop's opener: files Pellix does not show, folders, mail and web
// addresses are handed to it (through the launcher, never a shell).
inline constexpr std::string_view kDesktopOpener = "xdg-open";
// The status texts of what was handed to the desktop; each is followed by
// the path or the URL.
inline constexpr std::string_view kDesktopOpenedPrefix = "Opened with the desktop's default program: ";
inline constexpr std::string_view kMailHandedOverPrefix = "Handed to the desktop's mail program: ";
inline constexpr std::string_view kWebHandedOverPrefix = "Handed to the desktop's web browser: ";
// A file to hand over that is not there: this, the path, ": " and the reason.
inline constexpr std::string_view kCannotOpenPrefix = "Cannot open ";
// "Opened with the desktop's default program: " + path.
std::string DesktopOpenedMessage(std::string_view path);
// A program (IsProgramFile) that would go to the desktop's opener is not
// handed over: the status text is this prefix, the path and the suffix.
inline constexpr std::string_view kProgramRefusedPrefix = "Not opened: ";
inline constexpr std::string_view kProgramRefusedSuffix =
    " is a program; Pellix does not start programs from a page.";
// "Not opened: " + path + " is a program; Pellix does not start programs from a page."
std::string ProgramRefusedMessage(std::string_view path);
// The mail URL of a link: the link from its "mailto:", "Mailto:" or
// "MAILTO:" on (at most kUrlMax bytes); nothing when it holds none.
std::optional<std::string> MailUrlOfLink(std::string_view link);
// Whether url begins with "http://", "https://" or "ftp://" (any case).
bool IsWebUrl(std::string_view url);

// The program that plays video files (mapped to the desktop's opener by the
// launcher).
inline constexpr std::string_view kVideoProgram = "mplayer.exe";

struct DocumentContent;
struct HtmlAnchor;

// The fragment target named name: the first anchor record of the page
// (anchors with a name and id targets, in page order) whose name equals it
// exactly; null when there is none.
const HtmlAnchor* FindFragmentTarget(const DocumentContent& content, std::string_view name);

// Where following "#name" scrolls a page laid out at scrollY: its target's
// line 12 pixels below the top of layoutRect (not clamped to the scroll
// range). False when the page has no such target.
bool FragmentScrollY(const DocumentContent& content, std::string_view name, const ViewRect& layoutRect,
                     int32_t scrollY, int32_t* newScrollY);

// Follows a fragment link "#name" on the page view shows: the first target
// named name comes to 12 pixels below the top of the layout rectangle
// (scrollY moves by the difference, not clamped; the scroll bar shows the
// new percent; every anchor box moves; the whole window is repainted).
// Nothing when the page has no such target.
void ScrollToFragment(PageViewInterface& view, std::string_view name);

// A link target split at its first "#": what names the page, and the
// fragment after the "#" (nothing when there is no "#").
struct SplitLink {
    std::string page;
    std::optional<std::string> fragment;
};
SplitLink SplitFragment(std::string_view link);

// Whether text contains "mailto:", "Mailto:" or "MAILTO:" anywhere.
bool IsMailLink(std::string_view text);

// The two orders of the built-in rules after the media table.
enum class LinkDecisionOrder {
    FollowLink,     // sound, video, page, then the "downloaded" message
    OpenUrlByType,  // sound, page, video, then nothing
};

enum class LinkTargetKind { MediaProgram, Sound, Video, Page, Other };

struct LinkTargetDecision {
    LinkTargetKind kind = LinkTargetKind::Other;
    std::string program;  // MediaProgram: the program of the media-table entry
};

// Classifies a local path. The media table comes first: for each entry in
// table order, the last n characters of a copy of the path (n the length of
// its extension) are lower-cased (A to Z, staying lower case for the entries
// after it) and compared with the extension; the first match wins. An entry
// with an empty extension or one longer than the path matches nothing. Then
// the copy is tested in the order given for ".wav"/".WAV" (sound),
// ".mov"/".MOV"/".avi"/".AVI" (video) and ".htm"/".HTM"/".cgi"/".CGI"/
// ".prl"/".PRL"/".sht"/".SHT" (page), anywhere in the path.
LinkTargetDecision ClassifyLocalPath(std::string_view localPath, const std::vector<MediaAssociation>& table,
                                     LinkDecisionOrder order);

// The pointer moved to (x, y). While busy nothing happens. Over a link the
// pointer becomes linkCursor and the status line shows "Click here to go to:
// " and the link's target (as written when it holds "://" or begins with
// "#", its mail URL for a mail link, else resolved against the shown page's
// URL, not normalised); elsewhere the
// pointer is the arrow and the status line " ".
void OnLinkPointerMove(PageViewInterface& view, NavigationHost& host, ViewCursor linkCursor, int16_t x,
                       int16_t y);

// The status line of a link reached from the keyboard: as the pointer over
// (x, y) shows it, the pointer itself left as it is. False (nothing shown)
// when no link lies there.
bool ShowLinkTargetAt(PageViewInterface& view, NavigationHost& host, int16_t x, int16_t y);

// The right button at (x, y), busy or not: the status line shows the
// absolute, normalised target of the link there when it lies off the local
// disk; it becomes empty for a local target, a mail link or no link.
void OnLinkRightButton(PageViewInterface& view, NavigationHost& host, int16_t x, int16_t y);

// The left button at (x, y): follows the link there. Ignored while busy;
// busy is raised (and stopRequest cleared) while it runs and dropped on
// every way out. A fragment scrolls the page so that its anchor lands 12
// pixels below the top; a mail link (MailUrlOfLink) is handed to
// kDesktopOpener with the status text kMailHandedOverPrefix + its URL; a
// target that is not a file URL is handed over the same way when IsWebUrl
// (kWebHandedOverPrefix), else does nothing; an ismap picture under the point sends the
// map file and the offsets to LookupImageMap and follows its result (cut
// before a "#", so a target naming a place in its page opens that page); then
// ClassifyLocalPath (FollowLink order): a media program or a video is
// launched with the path, a sound played, a page opened in place of the
// clicked one (the page swap, kSwapOpenUrl replacing the clicked page: when
// the open fails or gives the same page, the shown URL and page are put
// back); anything else (a file of another type, a
// folder) is handed to kDesktopOpener with the status text
// DesktopOpenedMessage(path), or, when it is not there, nothing is started
// and the status text is kCannotOpenPrefix, the path and the reason.
// Whenever the program that would receive the local file hands it to the
// desktop's opener (HandsFileToDesktop: the video program, kDesktopOpener, a
// media-table entry naming it), a file that could run there
// (IsProgramFile with services.contentTypes) starts nothing and the status
// text is ProgramRefusedMessage(path); a media-table program of its own
// receives any file.
// The target URL of these decisions (and of the message) is AbsoluteUrl's;
// the path that is opened, played or launched, and the URL a page opens
// with, are AbsoluteFileUrl's, so that a name holding "!", '"' or "$"
// reaches its own file.
// The clicked view may be gone when this returns (its page was replaced).
void FollowLink(PageViewInterface& view, const LinkServices& services, int16_t x, int16_t y);

// Opens url (normalised) by its type, for Reload (replaceCurrent true) and
// the hot list (false). Not a file URL: nothing. Then ClassifyLocalPath
// (OpenUrlByType order): a media program or a video is launched, a sound
// played, a page opened through the page swap: with replaceCurrent
// (kSwapReopen) the same path is opened again (the shown URL untouched) and
// the old page closed once the new page is there; without it (kSwapOpenUrl)
// url becomes the shown URL for the open and the old page is closed; when
// the open fails or gives the same page, the shown URL and page are put
// back. Other types do nothing. A program refused as FollowLink refuses it
// starts nothing, with the same status text.
void OpenUrlByType(const std::string& url, bool replaceCurrent, const LinkServices& services);

// The view's update rule for the commands that busy governs: Stop (ID_STOP)
// is enabled only while busy is 1; ID_HOT_LIST, ID_RELOAD, ID_NEXT_WINDOW,
// ID_FILE_OPEN, ID_SETUP_HOMEPAGE and the ids without an ID_ constant 32795,
// 32771, 33803, 32774, 32772, 32773 and 32794 only while it is not. Returns
// false (state untouched) for any other command.
bool BusyCommandState(uint16_t id, int16_t busy, CommandState* state);
