#pragma once

#include <utility>
#include <vector>

namespace kalvero {

// How a parameter's panel edits its value.
enum class TParamKind {
    Lookup,
    ChoiceIndex,
    ChoiceText,
    SalesKind,
    Edit,
    MaskEdit,
    Date,
    DateOrEmpty,
    Assortment,
    GroupMask,
    Employee
};

// What the named list of a look-up is given.
enum class TParamArgs {
    None,
    Login,     // the login, whether it administers the server, and the program's module
    Warehouse, // the warehouse chosen in "NrMag" (-1 when none): the list follows that panel
    Inventory, // the stocktaking the request names ("Inw_ID")
    Period     // the accounting period in force
};

// How an edit's text is checked when the user leaves it.
enum class TParamCheck {
    None,
    Percent,     // a number above -100 and below 100, shown with two decimals; emptied otherwise
    Rate,        // a number above 0, shown with two decimals; "1,00" otherwise
    WholeNumber, // emptied with a beep when it is no whole number
    Client,      // the number of an existing client, with the sound of the answer
    Month,       // 1 to 12, else this month
    Year         // 1900 to 2100, else this year
};

// The value a panel is given each time a report is chosen.
enum class TParamStart {
    None,
    Today,     // today, over anything remembered or handed over
    ThisMonth, // this month when nothing is remembered
    ThisYear   // this year when nothing is remembered
};

// The template files a list offers.
enum class TParamTemplates { None, Text, Rtf };

// The search window of a panel's "Szukaj" button and what the edit takes from the row found there.
struct TParamSearch {
    const char* table = ""; // empty: the panel has no search
    const char* found = ""; // the column of the found row the edit takes
    const char* presetKey = "";
    const char* presetFrom = "";   // the parameter whose value presets that key of the search
    bool presetFirstEntry = false; // only its first comma-separated entry
    bool appends = false;          // the found value joins the edit's comma list instead of replacing it
};

// One parameter a report may ask for: its code, its name (by which the registry rows ask for it, and the key of its
// value in the request and in the remembered values) and its panel in the parameter window. Adding a parameter adds one
// entry here.
struct TReportParam {
    int index = 0;
    const char* name = "";
    bool hasPanel = true;
    const char* caption = "";
    TParamKind kind = TParamKind::Edit;
    std::vector<const char*> items{}; // a choice list's items
    const char* query = "";           // the named list a look-up's rows come from
    const char* key = "";             // its key column
    TParamArgs args = TParamArgs::None;
    int keyWidth = 0;  // the key's width in the shown rows (a width of 4 pads with zeros)
    int maxLength = 0; // an edit's longest text; 0 for no limit
    const char* initial = "";
    TParamStart start = TParamStart::None;
    TParamCheck check = TParamCheck::None;
    TParamSearch search{};
    const char* groupTable = "";    // the table whose groups a group mask chooses from
    const char* sideQuery = "";     // a list beside the edit whose chosen key joins the edit's comma list
    const char* settingsGroup = ""; // a list of the texts of a settings group
    std::pair<const char*, const char*> settingItem{"", ""}; // an item added from a setting (group, name)
    TParamTemplates templates = TParamTemplates::None;
    bool retakenWithWarehouse = false; // a new warehouse's list takes the remembered and handed value again
    std::vector<std::pair<const char*, const char*>> captionIn{}; // (report name, caption) where a report renames it
};

// Every parameter, by code from 1 without gaps.
const std::vector<TReportParam>& ReportParams();
// The parameter of a code, nullptr outside.
const TReportParam* ReportParamOf(int index);

} // namespace kalvero
