#!/usr/bin/python3
"""Real playbooks of the collection against registers on this machine.

Every register is a virtual one run by ecr-wizard: a state file, or one served
on a private D-Bus that the test starts and stops. ansible-playbook runs with a
local connection, its temporary folders, home and log inside the test's own
folder, so that it passes for any user.

Arguments come from the environment: ECR_WIZARD (the program), PROFILES (the
profiles' folder), DBUS_DAEMON.
"""

import json
import os
import re
import shutil
import signal
import subprocess
import sys
import tarfile
import tempfile
import time
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
COLLECTION = os.path.dirname(HERE)
WIZARD = os.environ.get('ECR_WIZARD', 'ecr-wizard')
PROFILES = os.environ.get('PROFILES', os.path.join(COLLECTION, '..', 'profiles'))
DBUS_DAEMON = os.environ.get('DBUS_DAEMON', 'dbus-daemon')

# The passwords the test's registers hold and the file brings: none may show in any output.
# Texts no timestamp, number or name of a run could hold by chance.
REGISTER_PASSWORDS = {'7': '39174k', '121': 'K4z9'}
FILE_PASSWORDS = {'7': '8642971'}
APPLY_TASK = "Apply the file, keeping what it replaces"

BUS_CONFIG = '''<busconfig>
  <listen>unix:path={path}</listen>
  <auth>EXTERNAL</auth>
  <policy context="default">
    <allow send_destination="*" eavesdrop="true"/>
    <allow eavesdrop="true"/>
    <allow own="*"/>
  </policy>
</busconfig>
'''


def read_exchange(path):
    return read_bytes(path).decode('cp1251')


def read_bytes(path):
    with open(path, 'rb') as f:
        return f.read()


def write_file(path, content):
    data = content if isinstance(content, bytes) else content.encode('utf-8')
    with open(path, 'wb') as f:
        f.write(data)


def read_lines(path):
    with open(path, encoding='utf-8') as f:
        return f.readlines()


def write_exchange(path, text):
    write_file(path, text.encode('cp1251'))


def with_entries(text, section, entries):
    """Text with the entries of Section replaced (every key must be there)."""
    lines = text.split('\n')
    current = None
    for index, line in enumerate(lines):
        if line.startswith('['):
            current = line.strip('[]\r')
        elif current == section and '=' in line:
            key = line.split('=', 1)[0]
            if key in entries:
                lines[index] = '%s=%s' % (key, entries[key])
    return '\n'.join(lines)


def with_passwords(text, passwords):
    return with_entries(text, 'Captions', dict((key, '"%s"' % value) for key, value in passwords.items()))


def extract_block(markdown, first_line):
    """The fenced code block of a page whose first line is First_line."""
    for block in re.findall(r'```[a-z]*\n(.*?)```', markdown, re.S):
        if block.startswith(first_line + '\n'):
            return block
    raise AssertionError('no block starting with %r' % first_line)


class PrivateBus:
    """A dbus-daemon of the test's own, listening in its folder."""

    def __init__(self, folder):
        config = os.path.join(folder, 'bus.conf')
        write_file(config, BUS_CONFIG.format(path=os.path.join(folder, 'bus')))
        self.daemon = subprocess.Popen([DBUS_DAEMON, '--config-file=' + config, '--nofork', '--print-address=1'],
                                       stdout=subprocess.PIPE, text=True)
        self.address = self.daemon.stdout.readline().strip()
        if not self.address:
            raise RuntimeError('dbus-daemon printed no address')

    def stop(self):
        self.daemon.kill()
        self.daemon.wait()


class Fleet:
    """Registers on this machine, an inventory of them, and playbook runs against it."""

    def __init__(self, test):
        self.test = test
        self.root = tempfile.mkdtemp(prefix='ecr-fleet-')
        test.addCleanup(shutil.rmtree, self.root, True)
        collections = os.path.join(self.root, 'collections', 'ansible_collections', 'ecrwizard')
        os.makedirs(collections)
        os.symlink(COLLECTION, os.path.join(collections, 'registers'))
        for folder in ('home', 'tmp/target', 'play/files', 'registers'):
            os.makedirs(os.path.join(self.root, folder))
        os.makedirs(self.path('runtime'), 0o700)
        self.hosts = {}
        self.servers = []
        self.bus = None
        self.outputs = []
        # The folders of an import's backup that a failed rollback kept, as the task returned them.
        self.kept_folders = set()
        self.profile = self.path('registers/profile.xch')
        write_exchange(self.profile, with_passwords(read_exchange(os.path.join(PROFILES, 'default.xch')),
                                                    REGISTER_PASSWORDS))

    def path(self, name):
        return os.path.join(self.root, name)

    def wizard(self, *arguments, check=True):
        run = subprocess.run([WIZARD] + list(arguments), capture_output=True, text=True)
        if check and run.returncode != 0:
            raise AssertionError('ecr-wizard %s: %s' % (' '.join(arguments), run.stderr))
        return run

    def profile_with(self, name, emulator_lines):
        """The fleet's profile with more rules of the virtual register."""
        path = self.path('registers/%s.xch' % name)
        write_exchange(path, read_exchange(self.profile).rstrip('\n') + '\n' + '\n'.join(emulator_lines) + '\n')
        return path

    def add_state_register(self, host, profile=None):
        state = self.path('registers/%s.xch' % host)
        profile = profile or self.profile
        # The state file exists from the start, so that a run that changes nothing can be seen to.
        self.wizard('export', self.path('tmp/%s-first.xch' % host), '--profile=' + profile, '--state=' + state)
        self.hosts[host] = dict(ecr_state=state, ecr_profile=profile)
        return state

    def add_bus_register(self, host):
        if not self.bus:
            self.bus = PrivateBus(self.root)
            self.test.addCleanup(self.bus.stop)
        name = 'org.ecrwizard.Driver.' + host.replace('-', '_')
        state = self.path('registers/%s.xch' % host)
        journal = self.path('registers/%s.journal' % host)
        server = subprocess.Popen([WIZARD, 'serve', '--bus=' + name, '--bus-address=' + self.bus.address,
                                   '--profile=' + self.profile, '--state=' + state, '--journal=' + journal])
        self.servers.append(server)
        self.test.addCleanup(self.stop_server, server)
        deadline = time.monotonic() + 20
        while self.wizard('export', self.path('tmp/probe.xch'), *self.bus_arguments(name), check=False).returncode:
            if time.monotonic() > deadline or server.poll() is not None:
                raise AssertionError('the register did not come onto the bus as ' + name)
            time.sleep(0.1)
        self.hosts[host] = dict(ecr_bus=name, ecr_bus_address=self.bus.address)
        return journal

    def bus_arguments(self, name):
        return ['--bus=' + name, '--bus-address=' + self.bus.address]

    def register_arguments(self, host):
        variables = self.hosts[host]
        if 'ecr_state' in variables:
            return ['--state=' + variables['ecr_state'], '--profile=' + variables['ecr_profile']]
        return self.bus_arguments(variables['ecr_bus'])

    @staticmethod
    def stop_server(server):
        """SIGTERM, and SIGKILL after a grace period, so that a server that ignores SIGTERM ends all the same."""
        if server.poll() is None:
            server.send_signal(signal.SIGTERM)
            try:
                server.wait(5)
            except subprocess.TimeoutExpired:
                server.kill()
                server.wait()

    def write_inventory(self):
        inventory = dict(registers=dict(hosts=self.hosts, vars=dict(
            ansible_connection='local', ansible_python_interpreter=sys.executable)))
        path = self.path('inventory.json')
        with open(path, 'w') as f:
            json.dump(inventory, f)
        return path

    def environment(self):
        environment = dict(os.environ)
        environment.update(
            ANSIBLE_COLLECTIONS_PATH=self.path('collections'), ANSIBLE_LOCAL_TEMP=self.path('tmp/local'),
            ANSIBLE_REMOTE_TEMP=self.path('tmp/remote'), ANSIBLE_LOG_PATH=self.path('ansible.log'),
            ANSIBLE_NOCOLOR='1', ANSIBLE_FORCE_COLOR='0', ANSIBLE_HOST_KEY_CHECKING='0', HOME=self.path('home'),
            TMPDIR=self.path('tmp/target'), XDG_RUNTIME_DIR=self.path('runtime'),
            LC_ALL='C.UTF-8', PATH=os.path.dirname(os.path.abspath(WIZARD)) + os.pathsep + os.environ['PATH'])
        environment.pop('ANSIBLE_CONFIG', None)
        return environment

    def playbook(self, playbook, *arguments):
        """Runs a playbook of the play folder with -v; returns its results, by task and host."""
        run = subprocess.run(['ansible-playbook', '-v', '-i', self.write_inventory(), playbook] + list(arguments),
                             cwd=self.path('play'), env=self.environment(), capture_output=True, text=True)
        self.outputs.append(run.stdout + run.stderr)
        results = Results(run)
        self.assert_no_temporary_left(results)
        return results

    def assert_no_temporary_left(self, results):
        """Nothing stays of the tasks' temporary folders on the target, whatever their end.

        Ansible's own folder for the task (the copied src in it) lies in tmp/remote, the module's in the
        target's TMPDIR; only the folder of an import's backup that could not be written back stays, named
        by the task's rollback_file.
        """
        for result in (result for task in results.tasks.values() for result in task.values()):
            if 'rollback_file' in result:
                self.kept_folders.add(os.path.dirname(result['rollback_file']))
        left = [os.path.join(folder, name) for folder in (self.path('tmp/remote'), self.path('tmp/target'))
                if os.path.isdir(folder) for name in os.listdir(folder)]
        self.test.assertEqual([path for path in left if path not in self.kept_folders], [], results.tail())

    def assert_no_password_shown(self):
        shown = '\n'.join(self.outputs)
        if os.path.exists(self.path('ansible.log')):
            with open(self.path('ansible.log'), encoding='utf-8', errors='replace') as f:
                shown += f.read()
        for password in list(REGISTER_PASSWORDS.values()) + list(FILE_PASSWORDS.values()):
            found = shown.find(password)
            if found >= 0:
                self.test.fail('a password shows in: ...%s...' % shown[max(0, found - 300):found + 100])


class Results:
    """What the default callback printed with -v: each task's result for each host."""

    LINE = re.compile(r'^(ok|changed|fatal|failed|skipping): \[([^\]]+)\](?:: FAILED!)?(?: => (\{.*))?$')

    def __init__(self, run):
        self.returncode = run.returncode
        self.output = run.stdout + run.stderr
        self.tasks = {}
        task = None
        lines = iter(run.stdout.splitlines())
        for line in lines:
            header = re.match(r'^TASK \[(.*)\] \**$', line)
            if header:
                task = self.tasks.setdefault(header.group(1), {})
                continue
            match = self.LINE.match(line)
            if match and task is not None:
                status, host, result = match.groups()
                task[host] = dict(self.parse(result, lines) if result else {}, status=status)

    @staticmethod
    def parse(text, lines):
        # A result the callback indents goes on over the lines after its first.
        while True:
            try:
                return json.loads(text)
            except ValueError:
                text += '\n' + next(lines)

    def shows(self, text):
        return text in self.output

    def tail(self):
        """The end of the run's output, each line cut short: enough to see why a test failed."""
        return '\n'.join(line[:300] for line in self.output.splitlines()[-80:])

    def hosts(self, task, status):
        return sorted(host for host, result in self.tasks.get(task, {}).items() if result['status'] == status)


class CollectionTestCase(unittest.TestCase):

    def setUp(self):
        self.fleet = Fleet(self)
        with open(os.path.join(COLLECTION, 'README.md'), encoding='utf-8') as f:
            readme = f.read()
        write_file(self.fleet.path('play/apply.yml'), extract_block(readme, '# apply.yml'))
        self.settings = self.fleet.path('play/files/shop.xch')
        exported = self.fleet.path('tmp/exported.xch')
        # A file of some groups, as a shop's settings are: the register has more than the file.
        self.fleet.wizard('export', exported, '--profile=' + self.fleet.profile,
                          u'--groups=Основные,Кассиры,Клише/реклама')
        text = with_passwords(read_exchange(exported), FILE_PASSWORDS)
        text = with_entries(text, 'Values', {'40': '1'})
        write_exchange(self.settings, with_entries(text, 'Captions', {'1': '"   МАГАЗИН №2   "'}))

    def assertChanges(self, results, changed, ok=()):
        self.assertEqual(results.hosts(APPLY_TASK, 'changed'), sorted(changed), results.tail())
        self.assertEqual(results.hosts(APPLY_TASK, 'ok'), sorted(ok), results.tail())

    def assertApplied(self, host):
        """The register holds the file's settings: the module would change nothing."""
        run = self.fleet.wizard('diff', self.settings, *self.fleet.register_arguments(host), '--json', check=False)
        changes = [d for d in json.loads(run.stdout)['differences']
                   if d['section'] != 'ECR' and d['before'] is not None and d['after'] is not None]
        self.assertEqual(changes, [], host)


class ApplyTest(CollectionTestCase):

    @staticmethod
    def snapshot(states):
        return dict((state, read_bytes(state)) for state in states)

    def test_check_mode_then_apply_then_nothing_changed(self):
        fleet = self.fleet
        states = [fleet.add_state_register(host) for host in ('pos-1', 'pos-2', 'pos-3', 'pos-5')]
        fleet.wizard('import', self.settings, *fleet.register_arguments('pos-5'))
        journal = fleet.add_bus_register('pos-4')
        differ = ['pos-1', 'pos-2', 'pos-3', 'pos-4']
        before = self.snapshot(states)
        on_bus = fleet.path('tmp/pos-4-before.xch')
        fleet.wizard('export', on_bus, *fleet.register_arguments('pos-4'))
        calls = len(read_lines(journal))

        checked = fleet.playbook('apply.yml', '--check', '--diff')
        self.assertEqual(checked.returncode, 0, checked.tail())
        self.assertChanges(checked, differ, ok=['pos-5'])
        self.assertEqual(self.snapshot(states), before)
        self.assertEqual(fleet.wizard('diff', on_bus, *fleet.register_arguments('pos-4'), check=False).returncode, 0)
        writes = [line for line in read_lines(journal)[calls:] if re.match(r'call Set(Value|Caption)\b', line)]
        self.assertEqual(writes, [])
        self.assertIn(u'-Основные › Общее › Работа с принтером ПД: Запрещена', checked.tail())
        self.assertIn(u'+Основные › Общее › Работа с принтером ПД: Разрешена', checked.tail())
        self.assertIn(u'+Кассиры › Кассиры › Кассир 2 › Пароль: •••• (changed)', checked.tail())
        self.assertFalse(os.path.exists(fleet.path('play/backups')))

        applied = fleet.playbook('apply.yml', '--diff')
        self.assertEqual(applied.returncode, 0, applied.tail())
        self.assertChanges(applied, differ, ok=['pos-5'])
        for host in differ + ['pos-5']:
            self.assertApplied(host)
        self.assertEqual(sorted(os.listdir(fleet.path('play/backups'))), differ)
        for host in differ:
            backup, = os.listdir(fleet.path('play/backups/' + host))
            # The backup puts back what the apply changed: the register's old password among it.
            self.assertIn('7="%s"' % REGISTER_PASSWORDS['7'],
                          read_exchange(fleet.path('play/backups/%s/%s' % (host, backup))))

        again = fleet.playbook('apply.yml', '--diff')
        self.assertEqual(again.returncode, 0, again.tail())
        self.assertChanges(again, [], ok=differ + ['pos-5'])
        fleet.assert_no_password_shown()

    def test_a_register_that_refuses_an_entry_is_rolled_back_and_the_others_applied(self):
        fleet = self.fleet
        # This register's limit for cashier 2's password is shorter than the file's new one, not the old one.
        refusing = fleet.profile_with('refusing', ['CaptionLength.7=6'])
        for host in ('pos-1', 'pos-2', 'pos-4', 'pos-5'):
            fleet.add_state_register(host)
        fleet.add_state_register('pos-3', profile=refusing)

        # Every detail Ansible logs, the module's arguments among them, holds no password either.
        applied = fleet.playbook('apply.yml', '-vvvv')
        self.assertNotEqual(applied.returncode, 0)
        self.assertEqual(applied.hosts(APPLY_TASK, 'changed'), ['pos-1', 'pos-2', 'pos-4', 'pos-5'], applied.tail())
        failed = applied.tasks[APPLY_TASK]['pos-3']
        self.assertEqual(failed['status'], 'fatal')
        self.assertEqual(failed['rollback'], 'done')
        self.assertFalse(failed['changed'])
        self.assertIn(u'возвращены из резервной копии', failed['msg'])
        self.assertEqual(fleet.wizard('diff', failed['backup_file'], *fleet.register_arguments('pos-3'),
                                      check=False).returncode, 0)
        unchanged = fleet.wizard('diff', fleet.path('tmp/pos-3-first.xch'), *fleet.register_arguments('pos-3'),
                                 check=False)
        self.assertEqual(unchanged.returncode, 0, unchanged.stdout + unchanged.stderr)
        for host in ('pos-1', 'pos-2', 'pos-4', 'pos-5'):
            self.assertApplied(host)
        fleet.assert_no_password_shown()

    def test_a_sparse_register_changes_only_where_it_differs_and_a_second_apply_nothing(self):
        fleet = self.fleet
        state = fleet.add_state_register('pos-100', profile=os.path.join(PROFILES, 'sparse.xch'))
        # A file of a fuller model: most of its settings, the pictures among them, are ones the register lacks.
        full = fleet.path('tmp/full.xch')
        fleet.wizard('export', full, '--profile=' + os.path.join(PROFILES, 'default.xch'))
        write_exchange(fleet.path('play/files/full.xch'),
                       with_entries(read_exchange(full), 'Captions', {'0': u'"У ДОМА"', '1': u'"Спасибо!"'}))

        applied = fleet.playbook('apply.yml', '-e', 'settings_file=full.xch')
        self.assertEqual(applied.returncode, 0, applied.tail())
        result = applied.tasks[APPLY_TASK]['pos-100']
        self.assertEqual(result['status'], 'changed', applied.tail())
        self.assertEqual([(change['section'], change['key']) for change in result['changes']],
                         [('Values', key) for key in ('0', '40', '46', '35', '11', '13')] + [('Captions', '0')])
        self.assertGreater(result['passed_over']['values'], 0)
        self.assertGreater(result['passed_over']['captions'], 0)
        self.assertEqual(result['unapplied'], [])
        self.assertFalse(applied.shows('[WARNING]'), applied.tail())

        written = read_bytes(state)
        again = fleet.playbook('apply.yml', '-e', 'settings_file=full.xch')
        self.assertEqual(again.returncode, 0, again.tail())
        self.assertChanges(again, [], ok=['pos-100'])
        self.assertEqual(again.tasks[APPLY_TASK]['pos-100']['changes'], [])
        self.assertEqual(read_bytes(state), written)

    def test_a_rollback_the_register_refuses_fails_as_a_change_and_keeps_the_imports_backup(self):
        fleet = self.fleet
        # Cashier 2's new password is over this register's limit; the second cliché line, which the import
        # has replaced by then with a shorter one, is over it in its old text: writing it back is refused.
        refusing = fleet.profile_with('refusing', ['CaptionLength.1=20', 'CaptionLength.7=6'])
        fleet.add_state_register('pos-1', profile=refusing)

        applied = fleet.playbook('apply.yml')
        self.assertNotEqual(applied.returncode, 0)
        failed = applied.tasks[APPLY_TASK]['pos-1']
        self.assertEqual((failed['status'], failed['rollback'], failed['changed']), ('fatal', 'failed', True),
                         applied.tail())
        self.assertIn(u'Не удалось вернуть настройки из резервной копии «%s»' % failed['rollback_file'], failed['msg'])
        # The register is changed; the import's backup holds what it held before in every setting it replaced.
        first = fleet.path('tmp/pos-1-first.xch')
        self.assertEqual(fleet.wizard('diff', first, *fleet.register_arguments('pos-1'), check=False).returncode, 1)
        kept = fleet.wizard('diff', failed['rollback_file'], first, '--json', check=False)
        replaced = [d for d in json.loads(kept.stdout)['differences']
                    if d['section'] != 'ECR' and d['before'] is not None and d['after'] is not None]
        self.assertEqual(replaced, [])
        self.assertIn('1=" г. Москва', read_exchange(failed['rollback_file']))
        fleet.assert_no_password_shown()


class FactsTest(CollectionTestCase):

    def test_facts_give_each_registers_model_serial_number_and_settings(self):
        fleet = self.fleet
        fleet.add_state_register('pos-57')
        fleet.add_state_register('pos-122', profile=os.path.join(PROFILES, 'model122.xch'))
        fleet.add_state_register('pos-15', profile=os.path.join(PROFILES, 'model15.xch'))
        fleet.add_bus_register('pos-bus')
        write_file(fleet.path('play/facts.yml'), FACTS_PLAY)
        results = fleet.playbook('facts.yml')
        self.assertEqual(results.returncode, 0, results.tail())
        facts = dict((host, result['ansible_facts']['ecr'])
                     for host, result in results.tasks['Read the register'].items())
        self.assertEqual(dict((host, fact['model']) for host, fact in facts.items()),
                         {'pos-57': 57, 'pos-122': 122, 'pos-15': 15, 'pos-bus': 57})
        self.assertEqual(facts['pos-122']['serial_number'], '01220007')
        self.assertEqual(results.hosts('Only model 57 goes on', 'ok'), ['pos-57', 'pos-bus'])
        setting = dict((entry['place'], entry) for entry in facts['pos-bus']['settings'])
        self.assertEqual(setting[u'Основные › Общее › Режим работы ККМ']['value'], u'Для торговли')
        self.assertEqual(setting[u'Основные › Общее › Режим работы ККМ']['raw'], '0')
        password = setting[u'Кассиры › Кассиры › Кассир 2 › Пароль']
        self.assertEqual((password['value'], password['raw']), (u'••••', None))
        fleet.assert_no_password_shown()


FACTS_PLAY = """
- hosts: registers
  gather_facts: false
  module_defaults:
    group/ecrwizard.registers.register:
      state: "{{ ecr_state | default(omit) }}"
      profile: "{{ ecr_profile | default(omit) }}"
      bus: "{{ ecr_bus | default(omit) }}"
      bus_address: "{{ ecr_bus_address | default(omit) }}"
  tasks:
    - name: Read the register
      ecrwizard.registers.ecr_facts:
    - name: Only model 57 goes on
      ansible.builtin.debug:
        msg: "{{ ecr.serial_number }}"
      when: ecr.model == 57
"""

# The file of the check example in docs/host.md: two errors and a warning for model 122.
CHECKED_FILE = """[ECR]
ModelNumber=122
[Values]
35=6
x12=1
36=1
37=1
34=8
[Pictures]
1=00FF
2=
3=00FF
4=
5=FF00
"""

CHECK_PLAY = """
- hosts: localhost
  gather_facts: false
  tasks:
    - name: A file with errors
      ecrwizard.registers.ecr_check:
        src: with-errors.xch
        profile: "{{ profiles }}/model122.xch"
      ignore_errors: true
    - name: A file with a warning
      ecrwizard.registers.ecr_check:
        src: with-a-warning.xch
        profile: "{{ profiles }}/model122.xch"
    - name: The same file for another model
      ecrwizard.registers.ecr_check:
        src: with-a-warning.xch
        model: 57
    - name: In English
      ecrwizard.registers.ecr_check:
        src: with-errors.xch
        language: en
      ignore_errors: true
    - name: A vault-encrypted file
      ecrwizard.registers.ecr_check:
        src: vaulted.xch
        profile: "{{ profiles }}/model122.xch"
"""


class CheckTest(CollectionTestCase):

    def test_check_fails_on_errors_and_returns_warnings(self):
        fleet = self.fleet
        write_exchange(fleet.path('play/files/with-errors.xch'), CHECKED_FILE)
        write_exchange(fleet.path('play/files/with-a-warning.xch'),
                       CHECKED_FILE.replace('x12=1\n', '').replace('5=FF00\n', '5=FF00\n6=\n'))
        shutil.copy(fleet.path('play/files/with-a-warning.xch'), fleet.path('play/files/vaulted.xch'))
        write_file(fleet.path('vault-password'), 'a password of the test\n')
        vault = ['--vault-password-file', fleet.path('vault-password')]
        subprocess.run(['ansible-vault', 'encrypt'] + vault + [fleet.path('play/files/vaulted.xch')],
                       env=fleet.environment(), check=True, capture_output=True)
        write_file(fleet.path('play/check.yml'), CHECK_PLAY)
        results = fleet.playbook('check.yml', '-e', 'profiles=' + os.path.abspath(PROFILES), *vault)
        self.assertEqual(results.returncode, 0, results.tail())
        errors = results.tasks['A file with errors']['localhost']
        self.assertEqual(errors['status'], 'fatal')
        self.assertEqual((errors['error_count'], errors['warning_count'], errors['model']), (2, 1, 122))
        self.assertEqual([(p['severity'], p['line']) for p in errors['problems']],
                         [('error', 5), ('warning', 8), ('error', 14)])
        self.assertIn(u'"x12" не является целым числом', errors['msg'])
        warned = results.tasks['A file with a warning']['localhost']
        self.assertEqual((warned['status'], warned['error_count'], warned['warning_count']), ('ok', 0, 1))
        self.assertIn(u'[WARNING]: line 7, [Values] 34: ', results.tail())
        other = results.tasks['The same file for another model']['localhost']
        self.assertEqual((other['status'], other['model']), ('ok', 57))
        english = results.tasks['In English']['localhost']
        self.assertIn('"x12" is not an integer', english['msg'])
        vaulted = results.tasks['A vault-encrypted file']['localhost']
        self.assertEqual((vaulted['status'], vaulted['error_count'], vaulted['warning_count']), ('ok', 0, 1))


# Each task names what is wrong, and the message its failure must hold.
BAD_INPUT_PLAY = """
- hosts: pos-1
  gather_facts: false
  tasks:
    - name: cut-off file
      ecrwizard.registers.ecr_settings: {src: cut-off.xch, state: "{{ ecr_state }}"}
      ignore_errors: true
    - name: binary file
      ecrwizard.registers.ecr_settings: {src: binary.xch, state: "{{ ecr_state }}"}
      ignore_errors: true
    - name: no such file on the controller
      ecrwizard.registers.ecr_settings: {src: missing.xch, state: "{{ ecr_state }}"}
      ignore_errors: true
    - name: no such file on the target
      ecrwizard.registers.ecr_settings: {src: /nonexistent/shop.xch, remote_src: true, state: "{{ ecr_state }}"}
      ignore_errors: true
    - name: no register named
      ecrwizard.registers.ecr_settings: {src: shop.xch}
      ignore_errors: true
    - name: two registers named
      ecrwizard.registers.ecr_facts: {state: "{{ ecr_state }}", bus: org.ecrwizard.Driver.Other}
      ignore_errors: true
    - name: a driver not on the bus
      ecrwizard.registers.ecr_facts: {bus: org.ecrwizard.Driver.Nobody, bus_address: "{{ bus_address }}"}
      ignore_errors: true
    - name: a program that is not ecr-wizard
      ecrwizard.registers.ecr_settings: {src: shop.xch, state: "{{ ecr_state }}", executable: /bin/echo}
      ignore_errors: true
    - name: no program
      ecrwizard.registers.ecr_facts: {state: "{{ ecr_state }}", executable: /nonexistent/ecr-wizard}
      ignore_errors: true
    - name: a backup folder that cannot be made
      ecrwizard.registers.ecr_settings: {src: shop.xch, state: "{{ ecr_state }}", backup: true,
                                         backup_dir: "{{ ecr_state }}/backups"}
      ignore_errors: true
"""

# The runs of a program whose exit code and result disagree, each with the message its task must fail with.
DISAGREEING_RUNS = {
    'diff exits 0, its result says the sides differ': 'ecr-wizard diff exited 0, but its result says "exitCode": 1',
    'diff exits 2, its result says ok': 'ecr-wizard diff exited 2, but its result says "exitCode": 0, "ok": true',
    'diff exits 1, its result says ok': 'ecr-wizard diff exited 1, but its result says "exitCode": 1, "ok": true',
    'diff exits 0 listing differences': 'ecr-wizard diff exited 0, but the differences in its result number 1',
    'import exits 0, its result says it failed': 'ecr-wizard import exited 0, but its result says "exitCode": 1',
    'import exits 1, its result says ok': 'ecr-wizard import exited 1, but its result says "exitCode": 0',
}


def disagreeing_run_task(run):
    return ('    - name: ' + run + '\n'
            '      ecrwizard.registers.ecr_settings: {src: shop.xch, state: "{{ ecr_state }}",'
            ' executable: "{{ fake_wizard }}"}\n'
            '      environment: {FAKE_RUN: "' + run + '"}\n'
            '      ignore_errors: true\n')


BAD_INPUT_PLAY += ''.join(disagreeing_run_task(run) for run in DISAGREEING_RUNS)

# A program in place of ecr-wizard whose exit code and result disagree: each run named by FAKE_RUN
# answers one command so, and every other as a sound run would (diff: the sides differ in one setting).
FAKE_WIZARD = """#!{python}
import json, os, sys
DIFFERING = dict(ok=False, exitCode=1, error=None, differences=[dict(
    section='Values', key='40', place='Work with the slip printer', before='on', after='off')])
IMPORTED = dict(ok=True, exitCode=0, error=None, written=dict(values=1), passedOver=dict(values=0))
SOUND = {{'diff': (1, DIFFERING), 'import': (0, IMPORTED)}}
DISAGREEING = {{
    'diff exits 0, its result says the sides differ': ('diff', 0, DIFFERING),
    'diff exits 2, its result says ok': ('diff', 2, dict(ok=True, exitCode=0, error=None, differences=[])),
    'diff exits 1, its result says ok': ('diff', 1, dict(DIFFERING, ok=True)),
    'diff exits 0 listing differences': ('diff', 0, dict(DIFFERING, ok=True, exitCode=0)),
    'import exits 0, its result says it failed': ('import', 0, dict(
        IMPORTED, ok=False, exitCode=1, error='refused', backup=dict(rollback='done'))),
    'import exits 1, its result says ok': ('import', 1, IMPORTED),
}}
command, code, result = DISAGREEING[os.environ['FAKE_RUN']]
if sys.argv[1] != command:
    code, result = SOUND[sys.argv[1]]
print(json.dumps(dict(result, command=sys.argv[1])))
sys.exit(code)
"""

BAD_INPUTS = {
    'cut-off file': u'строка 3',
    'binary file': u'binary.xch',
    'no such file on the controller': 'missing.xch',
    'no such file on the target': 'src /nonexistent/shop.xch is not a file on the target',
    'no register named': 'one of the following is required: state, bus',
    'two registers named': 'parameters are mutually exclusive: state|bus',
    'a driver not on the bus': u'org.ecrwizard.Driver.Nobody',
    'a program that is not ecr-wizard': 'ecr-wizard diff printed no result',
    'no program': '/nonexistent/ecr-wizard',
    'a backup folder that cannot be made': 'The register could not be backed up, nothing was imported',
    **DISAGREEING_RUNS,
}


class BadInputTest(CollectionTestCase):

    def test_bad_input_fails_its_task_clearly_and_changes_nothing(self):
        fleet = self.fleet
        state = fleet.add_state_register('pos-1')
        fleet.bus = PrivateBus(fleet.root)
        self.addCleanup(fleet.bus.stop)
        write_file(fleet.path('play/files/cut-off.xch'), b'[Values]\n0=1\n1=')
        write_file(fleet.path('play/files/binary.xch'), bytes(range(256)) * 4)
        write_file(fleet.path('play/bad.yml'), BAD_INPUT_PLAY)
        fake_wizard = fleet.path('fake-wizard')
        write_file(fake_wizard, FAKE_WIZARD.format(python=sys.executable))
        os.chmod(fake_wizard, 0o755)
        before = read_bytes(state)
        results = fleet.playbook('bad.yml', '-e', 'bus_address=' + fleet.bus.address, '-e', 'fake_wizard=' + fake_wizard)
        self.assertEqual(results.returncode, 0, results.tail())
        for task, message in BAD_INPUTS.items():
            with self.subTest(task=task):
                result = results.tasks[task]['pos-1']
                self.assertEqual(result['status'], 'fatal', result)
                self.assertIn(message, result['msg'])
        self.assertEqual(read_bytes(state), before)


MODULES = ('ecr_settings', 'ecr_facts', 'ecr_check')

# The sanity tests of ansible-test that need no download: the others install their requirements with pip.
OFFLINE_SANITY_TESTS = (
    'action-plugin-docs', 'changelog', 'compile', 'empty-init', 'future-import-boilerplate', 'ignores',
    'line-endings', 'metaclass-boilerplate', 'no-assert', 'no-basestring', 'no-dict-iteritems',
    'no-dict-iterkeys', 'no-dict-itervalues', 'no-get-exception', 'no-illegal-filenames', 'no-main-display',
    'no-smart-quotes', 'no-unicode-literals', 'replace-urlopen', 'symlinks', 'use-compat-six')


class DocumentationTest(unittest.TestCase):

    def setUp(self):
        self.fleet = Fleet(self)

    def test_every_module_documentation_parses(self):
        for module in MODULES:
            with self.subTest(module=module):
                run = subprocess.run(['ansible-doc', '--json', 'ecrwizard.registers.' + module],
                                     env=self.fleet.environment(), capture_output=True, text=True)
                self.assertEqual(run.returncode, 0, run.stderr)
                self.assertNotIn('WARNING', run.stderr)
                doc, = json.loads(run.stdout).values()
                self.assertTrue(doc['doc']['short_description'])
                self.assertIn('executable', doc['doc']['options'])
                self.assertTrue(doc['examples'].strip())
                self.assertIsInstance(doc['return'], dict)

    def test_the_collection_builds_with_its_modules_and_documents(self):
        run = subprocess.run(['ansible-galaxy', 'collection', 'build', COLLECTION, '--output-path', self.fleet.root],
                             env=self.fleet.environment(), capture_output=True, text=True)
        self.assertEqual(run.returncode, 0, run.stdout + run.stderr)
        with tarfile.open(os.path.join(self.fleet.root, 'ecrwizard-registers-1.0.0.tar.gz')) as built:
            names = built.getnames()
        for name in ['README.md', 'LICENSE', 'meta/runtime.yml', 'plugins/plugin_utils/source_file.py'] + [
                'plugins/modules/%s.py' % module for module in MODULES]:
            self.assertIn(name, names)

    def test_offline_sanity_tests_pass(self):
        collection = self.fleet.path('sanity/ansible_collections/ecrwizard/registers')
        # The collection as it is built and installed: its plugins, metadata and documents.
        shutil.copytree(COLLECTION, collection, ignore=shutil.ignore_patterns('tests', '__pycache__'))
        arguments = ['--python', '%d.%d' % sys.version_info[:2]]
        for test in OFFLINE_SANITY_TESTS:
            arguments += ['--test', test]
        run = subprocess.run(['ansible-test', 'sanity'] + arguments, cwd=collection,
                             env=self.fleet.environment(), capture_output=True, text=True)
        self.assertEqual(run.returncode, 0, run.stdout + run.stderr)


if __name__ == '__main__':
    unittest.main()
