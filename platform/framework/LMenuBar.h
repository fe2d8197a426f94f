#pragma once
// The menu bar as commands: menu items map to command numbers and their status comes from the
// commander chain. The Menu Manager draws and tracks the menus; until it is present a menu bar
// knows its items and key equivalents on its own.

#include <string>
#include <vector>

#include "platform/framework/FrameworkTypes.h"
#include "platform/toolbox/Events.h"

class LCommander;

struct SMenuItemCommand {
    ResIDT menuID = 0;
    SInt16 item = 0;
    CommandT command = cmd_Nothing;
    UInt8 keyEquivalent = 0;  // with Command (Ctrl); 0 for none
    Boolean enabled = true;
    Boolean checked = false;
    Str255 text{};
};

class LMenuBar {
public:
    LMenuBar();
    virtual ~LMenuBar();
    LMenuBar(const LMenuBar&) = delete;
    LMenuBar& operator=(const LMenuBar&) = delete;

    static LMenuBar* GetCurrentMenuBar() { return sMenuBar; }

    void AddItem(const SMenuItemCommand& inItem);
    const std::vector<SMenuItemCommand>& GetItems() const { return mItems; }
    const SMenuItemCommand* FindItemForCommand(CommandT inCommand) const;

    // The command of a Command-key event, or cmd_Nothing.
    virtual CommandT FindKeyCommand(const EventRecord& inKeyEvent) const;
    // Tracks a click in the menu bar; the command chosen, or cmd_Nothing.
    virtual CommandT MenuCommandSelection(const EventRecord& inMouseDown);
    // Enables, marks and names every item from the chain's FindCommandStatus.
    virtual void UpdateMenuStatus(LCommander* inTarget);

private:
    std::vector<SMenuItemCommand> mItems;
    static LMenuBar* sMenuBar;
};
