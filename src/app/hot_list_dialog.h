// HotListDialog: the logic of the Hot List dialog (dialog 105): the list of
// the hot list file's titles, Add (the page shown), Delete (the selected
// row), Goto or a double click (close and open the selected page) and Done.
// The platform's dialog shows the controls below and calls these handlers;
// the rows it shows are Rows(), in file order, and the selected row is the
// one the handlers return or take.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/hot_list_file.h"
#include "platform/app_dialogs.h"

class MessageBox;

// Dialog 105, "Hot List", 191 x 120 dialog units, font 8 "MS Sans Serif".
inline constexpr const char* kHotListDialogTitle = "Hot List";
inline constexpr int kHotListDialogWidth = 191;   // dialog units
inline constexpr int kHotListDialogHeight = 120;  // dialog units
inline constexpr int kHotListAddId = 122;         // default push button "Add"
inline constexpr int kHotListGotoId = 121;        // push button "Goto"
inline constexpr int kHotListListId = 115;        // list box: notify, no integral height; double click = Goto
inline constexpr int kHotListDoneId = 2;          // push button "Done" (also Escape and the close box)
inline constexpr int kHotListDeleteId = 123;      // push button "Delete"
inline constexpr int kHotListLabelId = -1;        // static text "&Hot List:"
inline constexpr const char* kHotListAddText = "Add";
inline constexpr const char* kHotListGotoText = "Goto";
inline constexpr const char* kHotListDoneText = "Done";
inline constexpr const char* kHotListDeleteText = "Delete";
inline constexpr const char* kHotListLabelText = "&Hot List:";

class HotListDialog : public HotListLogic {
public:
    // path: the hot list file (HotListPath); currentUrl and title: the page
    // shown, for Add.
    HotListDialog(std::string path, std::string currentUrl, std::string title);

    // Where Add and Delete report a file they could not write: messages
    // shows "The hot list file ... could not be written (...)" each time, and
    // "... is read-only" once per run (readOnlyTold, kept by the caller for
    // the run). Without it failures are silent. Both must outlive the dialog.
    void ReportWritesTo(MessageBox& messages, int16_t& readOnlyTold);

    // Initialisation: reads the file (a missing or unreadable one gives an
    // empty list, without a message).
    void OnInitDialog() override;
    // The rows the list box shows: each entry's title (the text after its
    // first blank; an entry without a blank shows whole).
    std::vector<std::string> Rows() const;
    // The same one at a time, without copying the list.
    size_t RowCount() const override;
    std::string_view RowText(size_t row) const override;

    // Add: the row of the page shown when it is listed already (the file is
    // not changed), else a new last row, appended to the file as well (when
    // the file cannot be written, the row stays in the dialog only and the
    // failure is reported).
    // Returns the row to select. With no page shown (an empty URL) nothing
    // is added and the result is -1.
    int OnAdd() override;
    // Delete: removes row (a row out of range, -1 for none, does nothing) and
    // rewrites the file (a failure is reported; the row is gone from the
    // dialog all the same). Returns whether a row was removed.
    bool OnDelete(int row) override;
    // Goto (also a double click): with a row selected, takes its URL and
    // returns true: the dialog is to close as Done does, and the URL is then
    // opened (GotoUrl). No selection: false, nothing happens.
    bool OnGoto(int row) override;
    // Done, Escape or the close box: the list is released.
    void OnDone() override;

    // The normalised URL to open once the dialog has closed, after a Goto.
    const std::optional<std::string>& GotoUrl() const { return m_gotoUrl; }
    const std::string& Path() const { return m_path; }

private:
    void Report(const WriteResult& result);

    std::string m_path;
    std::string m_currentUrl;
    std::string m_title;
    std::optional<HotList> m_list;
    std::optional<std::string> m_gotoUrl;
    MessageBox* m_messages = nullptr;
    int16_t* m_readOnlyTold = nullptr;
};
