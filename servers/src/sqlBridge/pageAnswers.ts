// The page's side of the shell double's SQL bridge in a browser: `plugin:sql|...` commands forwarded
// to the sql service of the local servers (service.ts), one test's space at a time. Self-contained,
// so Playwright can inject it into a page as it stands:
//   installShellDouble({ answers: { ...sqlBridgeOverHttp('http://localhost:PORT/sql/SPACE') } })
export function sqlBridgeOverHttp(endpoint: string): Record<string, (args: unknown) => Promise<unknown>> {
  const call = async (command: string, args: unknown): Promise<unknown> => {
    let response: Response;
    try {
      response = await fetch(`${endpoint}/${command}`, {
        method: 'POST',
        headers: { 'Content-Type': 'application/json' },
        body: JSON.stringify(args ?? {}),
      });
    } catch (error) {
      throw `The SQL bridge cannot be reached: ${String(error)}`;
    }
    const text = await response.text();
    if (!response.ok) throw text;
    return (JSON.parse(text) as { result: unknown }).result;
  };
  return {
    'plugin:sql|load': (args) => call('load', args),
    'plugin:sql|execute': (args) => call('execute', args),
    'plugin:sql|select': (args) => call('select', args),
    // The shell answers raw UTF-8 bytes; self-contained here, so not asShellAnswer of sqlBridge.ts.
    'plugin:sql|select_text': async (args) => new TextEncoder().encode(String(await call('select_text', args))).buffer,
    'plugin:sql|close': (args) => call('close', args),
  };
}
