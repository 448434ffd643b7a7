#pragma once
// The six chip operations of the main menu. Each runs from its key to ESC at its Ready prompt and
// leaves the command panel cleared.
#include "operations/operation_context.h"

void blank_check_command(const OperationContext& ctx);
void program_command(const OperationContext& ctx);
void auto_command(const OperationContext& ctx);
void read_command(const OperationContext& ctx);
void verify_command(const OperationContext& ctx);
void compare_command(const OperationContext& ctx);
