// Ready-made components of the old class vocabulary, passed through from the toolkit that draws them.
import * as React from 'react';
import { Form, InputGroup } from 'react-bootstrap';
import { cx } from '@lumenleaf/design-system';

export {
  InputGroup,
  ListGroup,
  Offcanvas as OffCanvas,
  OverlayTrigger,
  ProgressBar,
  Tab,
  Tabs,
  ToggleButton,
  ToggleButtonGroup,
  Tooltip,
} from 'react-bootstrap';

export const InputGroupText = InputGroup.Text;
export const BSForm = Form;

/** The leading part of an input group (its text or button), as older markup wraps it. */
export function InputGroupPrepend({ className, ...props }: React.HTMLAttributes<HTMLDivElement>) {
  return <div className={cx('input-group-prepend', className)} {...props} />;
}
