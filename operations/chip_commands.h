// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The six chip operations of the main menu. Each runs from its key to ESC at its Ready prompt,
// leaves the command panel cleared, and gives back what its last run found (none when the user
// left without a run).
#include <optional>

#include "operations/operation_context.h"
#include "operations/operation_result.h"

std::optional<OperationResult> blank_check_command(const OperationContext& ctx);
std::optional<OperationResult> program_command(const OperationContext& ctx);
std::optional<OperationResult> auto_command(const OperationContext& ctx);
std::optional<OperationResult> read_command(const OperationContext& ctx);
std::optional<OperationResult> verify_command(const OperationContext& ctx);
std::optional<OperationResult> compare_command(const OperationContext& ctx);
