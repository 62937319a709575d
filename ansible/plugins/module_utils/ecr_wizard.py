# Running ecr-wizard for the collection's modules: the register the task
# names, one command with --json, and its result read back as data.
#
# Copyright: the Mrt2_2 authors
# MIT License (see LICENSE in the collection)

from __future__ import absolute_import, division, print_function

__metaclass__ = type

import json
import os

# The options that name a register, as ecr-wizard takes them.
REGISTER_ARGUMENT_SPEC = dict(
    state=dict(type='path'),
    profile=dict(type='path'),
    bus=dict(type='str'),
    bus_address=dict(type='str'),
    bus_timeout=dict(type='int'),
)
REGISTER_MUTUALLY_EXCLUSIVE = [('state', 'bus'), ('profile', 'bus')]
REGISTER_REQUIRED_ONE_OF = [('state', 'bus')]
REGISTER_REQUIRED_BY = dict(bus_address='bus', bus_timeout='bus')

# The options of every module: where ecr-wizard is and which language it speaks.
PROGRAM_ARGUMENT_SPEC = dict(
    executable=dict(type='path'),
    language=dict(type='str', choices=['ru', 'en']),
)

LOCALES = dict(ru='ru_RU.UTF-8', en='en_US.UTF-8')


class EcrWizardError(Exception):
    """A run of ecr-wizard that ended without the result a module needs."""


def argument_spec(with_register=True, **own):
    spec = dict(PROGRAM_ARGUMENT_SPEC)
    if with_register:
        spec.update(REGISTER_ARGUMENT_SPEC)
    spec.update(own)
    return spec


def register_arguments(params):
    """The command-line options of ecr-wizard for the register the task names."""
    arguments = []
    for option, name in (('--state', 'state'), ('--profile', 'profile'), ('--bus', 'bus'),
                         ('--bus-address', 'bus_address'), ('--bus-timeout', 'bus_timeout')):
        if params.get(name) is not None:
            arguments.append('%s=%s' % (option, params[name]))
    return arguments


def file_argument(path):
    # An absolute path can never be taken for an option, whatever the file is called.
    return os.path.abspath(path)


class EcrWizard:
    """ecr-wizard on the target, run by a module with the task's options."""

    def __init__(self, module):
        self.module = module
        executable = module.params.get('executable')
        self.program = executable or module.get_bin_path('ecr-wizard', required=True)
        language = module.params.get('language')
        self.environment = {}
        if language:
            locale = LOCALES[language]
            self.environment = dict(LANGUAGE='', LC_ALL=locale, LC_MESSAGES=locale, LANG=locale)

    def run(self, command, *arguments):
        """Runs `ecr-wizard COMMAND ARGUMENTS --json` and returns (exit code, result)."""
        argv = [self.program, command] + list(arguments) + ['--json']
        code, out, err = self.module.run_command(argv, environ_update=self.environment)
        result = self.parse(out)
        if result is None:
            message = err.strip() or out.strip() or 'exit code %d' % code
            raise EcrWizardError('ecr-wizard %s printed no result: %s' % (command, message))
        # The exit code and the result each say how the run went: one without the other is trusted by no module.
        if result.get('exitCode') != code or result.get('ok') is not (code == 0):
            raise EcrWizardError('ecr-wizard %s exited %d, but its result says "exitCode": %s, "ok": %s' % (
                command, code, json.dumps(result.get('exitCode')), json.dumps(result.get('ok'))))
        return code, result

    @staticmethod
    def parse(out):
        for line in reversed(out.splitlines()):
            line = line.strip()
            if not line:
                continue
            try:
                result = json.loads(line)
            except ValueError:
                return None
            return result if isinstance(result, dict) else None
        return None


def changes_of(differences):
    """What an import of the file would change on the register, from `diff FILE REGISTER`.

    diff lists every setting in which the two sides differ; an import writes
    only what the file holds and the register has, and never the file's
    identity (section ECR). A difference where the file lacks the setting, or
    the register does, is none an import makes. Each change is returned as
    {section, key, place, before, after} with before the register's value and
    after the file's.
    """
    changes = []
    for difference in differences or []:
        in_file, on_register = difference.get('before'), difference.get('after')
        if difference.get('section') == 'ECR' or in_file is None or on_register is None:
            continue
        changes.append(dict(section=difference.get('section'), key=difference.get('key'),
                            place=difference.get('place'), before=on_register, after=in_file))
    return changes


def diff_texts(changes, register_name, file_name):
    """The changes as Ansible's --diff shows them: a line per setting on each side."""
    before, after = [], []
    for change in changes:
        before.append(u'%s: %s' % (change['place'], change['before']))
        shown = change['after']
        if shown == change['before']:
            # Both sides read "••••": a password that changes.
            shown = u'%s (changed)' % shown
        after.append(u'%s: %s' % (change['place'], shown))
    return dict(before=u''.join(line + u'\n' for line in before),
                after=u''.join(line + u'\n' for line in after),
                before_header=register_name, after_header=file_name)


def error_text(result):
    return result.get('error') or 'exit code %s' % result.get('exitCode')
