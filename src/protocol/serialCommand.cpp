/*
 * Builds a command from its line, reply state and sequence mark.
 */
#include "protocol/serialCommand.h"

serialCommand::serialCommand(const QString &cmd, State cmdEnum, bool sequence)
    : cmd(cmd), cmdEnum(cmdEnum), sequence(sequence)
{
}
