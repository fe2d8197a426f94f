#pragma once
// The menu bar as commands. The menus come from an 'MBAR' resource through the Menu Manager;
// each menu's items get their command numbers from the 'Mcmd' resource of the menu's ID
// (SInt16 count, then one SInt32 command per item, 0 for none). An item without a command
// number answers the synthetic command -(menu ID << 16 | item).

#include <map>
#include <utility>
#include <vector>

#include "platform/framework/FrameworkTypes.h"
#include "platform/toolbox/Events.h"

class LCommander;

class LMenuBar {
public:
    // Installs the menus of 'MBAR' inMBARid (0: an empty bar).
    explicit LMenuBar(ResIDT inMBARid = 0);
    virtual ~LMenuBar();
    LMenuBar(const LMenuBar&) = delete;
    LMenuBar& operator=(const LMenuBar&) = delete;

    static LMenuBar* GetCurrentMenuBar() { return sMenuBar; }

    // Adds 'MENU' inMenuID (and its 'Mcmd') at the end of the bar.
    void InstallMenu(ResIDT inMenuID);
    const std::vector<ResIDT>& GetMenuIDs() const { return mMenuIDs; }

    CommandT FindCommand(ResIDT inMenuID, SInt16 inItem) const;
    // False when no item has the command.
    Boolean FindMenuItem(CommandT inCommand, ResIDT& outMenuID, SInt16& outItem) const;
    void SetCommand(ResIDT inMenuID, SInt16 inItem, CommandT inCommand);
    static CommandT SyntheticCommand(ResIDT inMenuID, SInt16 inItem);
    static Boolean IsSyntheticCommand(CommandT inCommand, ResIDT& outMenuID, SInt16& outItem);

    // The command of a Command-key event, or cmd_Nothing.
    virtual CommandT FindKeyCommand(const EventRecord& inKeyEvent) const;
    // Tracks a click in the menu bar; the command chosen, or cmd_Nothing.
    virtual CommandT MenuCommandSelection(const EventRecord& inMouseDown);
    // Enables, marks and names every item from the commander chain's FindCommandStatus.
    virtual void UpdateMenuStatus(LCommander* inTarget);

private:
    std::vector<ResIDT> mMenuIDs;
    std::map<std::pair<ResIDT, SInt16>, CommandT> mCommands;
    static LMenuBar* sMenuBar;
};
