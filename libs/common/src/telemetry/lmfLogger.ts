// The page's levelled console logger. Its lines are diagnostics: never hand it tokens, sign-in callback
// addresses or authorization requests.

export type LogLevel = 'NONE' | 'ERROR' | 'WARN' | 'INFO' | 'DEBUG';
type ConsoleMethod = 'log' | 'warn' | 'dir' | 'error' | 'debug';

export interface LoggerConfig {
  level: LogLevel;
  showTrace: boolean;
  timestamps: boolean;
  /** Kept for callers that set it; has no effect. */
  colors: boolean;
  timestampFormatter: (date: Date) => string;
}

const passes: Record<LogLevel, ReadonlySet<ConsoleMethod>> = {
  NONE: new Set(),
  ERROR: new Set(['error']),
  WARN: new Set(['error', 'warn']),
  INFO: new Set(['warn', 'error', 'dir', 'log']),
  DEBUG: new Set(['log', 'debug', 'error', 'warn', 'dir']),
};

const defaultTimestamp = (date: Date) =>
  `${date.getHours()}:${date.getMinutes()}:${date.getSeconds()}.${date.getMilliseconds()}`;

const defaults: LoggerConfig = {
  level: 'INFO',
  showTrace: false,
  timestamps: false,
  colors: false,
  timestampFormatter: defaultTimestamp,
};

function createLogger() {
  let config: LoggerConfig = { ...defaults };

  const write =
    (method: ConsoleMethod) =>
    (...args: unknown[]): void => {
      if (!passes[config.level].has(method)) return;
      const head = config.timestamps ? [`%c${config.timestampFormatter(new Date())}`, 'font-weight: bold'] : [];
      console[method](...head, ...args);
      if (config.showTrace) console.trace('STACK TRACE: ');
    };

  return {
    log: write('log'),
    warn: write('warn'),
    dir: write('dir'),
    error: write('error'),
    debug: write('debug'),
    updateConfig(change: Partial<LoggerConfig>): void {
      config = { ...config, ...change };
    },
    /** The configuration in force, for tests and diagnostics screens. */
    get config(): Readonly<LoggerConfig> {
      return config;
    },
  };
}

export const lmfLogger = createLogger();
export type LmfLogger = typeof lmfLogger;
