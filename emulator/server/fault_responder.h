// Misbehaviour on demand: answers that a faulty router or network gives.
#pragma once

#include <httplib.h>

#include <string>

#include "router_server.h"
#include "stop_signal.h"
#include "wr745n_emulator/emulator.h"

namespace wr745n::emulator {

// Faults that only change the body of a normal 200 answer.
bool AltersNormalAnswer(Fault::Kind kind);

// Answers with a fault that replaces the normal answer; `page` is the body
// the router would have sent. Returns the status sent, 0 when none was.
int AnswerWithFault(const Fault& fault, Connection& connection, httplib::Response& response,
                    const std::string& page, const StopSignal& stop);

// Answers 200 with `body` as a body-altering fault changes it.
void AnswerAltered(const Fault& fault, std::string body, Connection& connection,
                   httplib::Response& response);

}  // namespace wr745n::emulator
