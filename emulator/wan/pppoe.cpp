#include "gbk_labels.h"
#include "html_page.h"
#include "js_array.h"
#include "wan_pages.h"

namespace wr745n::emulator {

// pppoeInf, element by element:
//   0 WAN port, 1 connection type, 2 MTU, 3 special dial mode,
//   4 secondary connection, 5 redial wait, 6 link type,
//   7 "account" and 8 "password", each a quoted string on its own line,
//   9 "secondary IP", 10 "secondary mask".
std::string RenderPppoePage(const RouterState& state) {
    std::string array = JsArray("pppoeInf")
                            .Number(0)
                            .Number(state.wan_type)
                            .Number(1480)
                            .Number(100)
                            .Number(0)
                            .Number(15)
                            .Number(1)
                            .Quoted(state.pppoe_account)
                            .Quoted(state.pppoe_password)
                            .Quoted("0.0.0.0")
                            .Quoted("0.0.0.0")
                            .Close();
    return HtmlPage("PPPoE", array);
}

// The form also selects PPPoE as the connection type. Its "confirm" field
// is not compared with the password: the router takes "psw" as the password.
std::optional<FormOutcome> HandlePppoeForm(FormFields& fields, RouterState& state) {
    fields.Expect("wan", "0");
    fields.Expect("wantype", "2");
    std::string account = fields.Take("acc");
    std::string password = fields.Take("psw");
    fields.Take("confirm");
    fields.Expect("specialDial", "100");
    fields.Expect("SecType", "0");
    fields.Expect("sta_ip", "0.0.0.0");
    fields.Expect("sta_mask", "0.0.0.0");
    fields.Expect("linktype", "1");
    fields.Expect("waittime", "15");
    fields.Expect("Save", gbk::kSave);
    if (fields.Problem()) return std::nullopt;

    state.wan_type = 2;
    state.pppoe_account = account;
    state.pppoe_password = password;
    return FormOutcome{FormOutcome::Effect::None, "WAN NOTICE PPPoE selected"};
}

}  // namespace wr745n::emulator
