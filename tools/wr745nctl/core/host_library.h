// What the tool takes from the host library it shares with the exporter: the
// module loader, the router login, the failure diagnosis, the GBK text
// conversion, the connection kinds' names, the bounded line reader and the
// wait for a restarted router.
#pragma once

#include "host/bounded_line.h"
#include "host/connection_kind.h"
#include "host/failure_diagnosis.h"
#include "host/module_loader.h"
#include "host/router_login.h"
#include "host/router_wait.h"
#include "host/text_encoding.h"

namespace wr745n::ctl {

using wr745n::host::ConnectionKindName;
using wr745n::host::DiagnoseFailure;
using wr745n::host::Diagnosis;
using wr745n::host::FailureKind;
using wr745n::host::FailureKindName;
using wr745n::host::GbkToUtf8;
using wr745n::host::kMaxInputLine;
using wr745n::host::LineRead;
using wr745n::host::LoadModule;
using wr745n::host::Module;
using wr745n::host::ModuleCandidates;
using wr745n::host::ReadBoundedLine;
using wr745n::host::RouterLogin;
using wr745n::host::Utf8ToGbk;
using wr745n::host::WaitEnd;
using wr745n::host::WaitResult;
using wr745n::host::WaitUntilAnswering;

}  // namespace wr745n::ctl
