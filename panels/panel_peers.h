// How the scope panels reach each other and the command processor they send
// their requests to. The program makes one before any panel and fills it
// once the front ends (the processor's owner) exist; the slew panel is
// made long before that, so a panel cannot take these at construction. A
// use before the program has filled it is a wiring mistake and raises.
#pragma once

#include "panel_base/wired_port.h"

class command_processor;
class Tscope_control;
class Tscope_focus;
class Tscope_info;
class Tscope_search;
class Tscope_tracking;

class panel_peers {
public:
    void wire(command_processor& processor, Tscope_control& control, Tscope_focus& focus, Tscope_info& info,
              Tscope_search& search, Tscope_tracking& tracking) {
        processor_.wire(processor);
        control_.wire(control);
        focus_.wire(focus);
        info_.wire(info);
        search_.wire(search);
        tracking_.wire(tracking);
    }

    command_processor& processor() const { return processor_.get(); }
    Tscope_control& control() const { return control_.get(); }
    Tscope_focus& focus() const { return focus_.get(); }
    Tscope_info& info() const { return info_.get(); }
    Tscope_search& search() const { return search_.get(); }
    Tscope_tracking& tracking() const { return tracking_.get(); }

private:
    wired_port<command_processor> processor_{"the scope panels' command path"};
    wired_port<Tscope_control> control_{"the slew panel"};
    wired_port<Tscope_focus> focus_{"the focus panel"};
    wired_port<Tscope_info> info_{"the information panel"};
    wired_port<Tscope_search> search_{"the search panel"};
    wired_port<Tscope_tracking> tracking_{"the tracking panel"};
};
